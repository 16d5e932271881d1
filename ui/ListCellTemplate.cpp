#include "ui/ListCellTemplate.h"

#include <map>
#include <memory>
#include <set>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"

namespace dravo {

namespace {

// The templates a list has read, kept on the list's object for as long as the list lives.
class ListCellSources : public engine::Component {
public:
    std::map<std::string, std::shared_ptr<const engine::Template>> sources;
    std::set<std::string> reported;
};

}  // namespace

engine::GameObject* DequeueOrMakeCell(engine::RecyclingListView& list, const std::string& templateName) {
    if (engine::GameObject* obj = list.DequeueCell(templateName)) return obj;
    engine::GameObject* owner = list.GetGameObject();
    auto* kept = owner->GetComponent<ListCellSources>();
    if (!kept) kept = owner->AddComponent<ListCellSources>();
    auto& source = kept->sources[templateName];
    if (!source) source = engine::AssetLoader::Instance().LoadSync<engine::Template>(templateName);
    if (!source) {
        // Said once: a list asks again on every move.
        if (kept->reported.insert(templateName).second) engine::Log::Error(templateName + "界面加载失败");
        return nullptr;
    }
    engine::GameObject* obj = source->Instantiate(&list.Content()->GetTransform());
    // Named as its template, so scripts and bug reports find cells by their kind.
    obj->SetName(templateName);
    engine::ListCell* cell = obj->GetComponent<engine::ListCell>();
    if (!cell) cell = obj->AddComponent<engine::ListCell>();
    cell->SetIdentifier(templateName);
    return obj;
}

}  // namespace dravo
