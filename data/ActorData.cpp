/*
 * Builds one skin row from a JSON object through the jsonread helpers; values are not checked here
 * against the enums they stand for.
 */
#include "data/ActorData.h"

namespace dravo {
using namespace jsonread;

ActorTable ParseActorTable(const Json& j) {
    ActorTable a;
    a.id = Int(j, "id");
    a.name = Str(j, "name");
    a.level = Int(j, "level");
    a.diamond_bonus = Int(j, "diamond_bonus");
    a.score_bonus = Int(j, "score_bonus");
    a.unlock_type = Int(j, "unlock_type");
    a.unlock_num = Int(j, "unlock_num");
    a.dayfree = Int(j, "dayfree");
    return a;
}

}  // namespace dravo
