#pragma once
// A fresh game state for every input, as a new process would have it, over a small catalogue.
#include <string>

namespace fuzz {

// Forgets the singletons, events, scene objects and loaded assets of the last input.
void ResetGame();

// A catalogue text in the music service's form: five songs, free and locked ones.
const std::string& SmallCatalogue();

}  // namespace fuzz
