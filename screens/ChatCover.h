#pragma once
// A singer's picture in the chat screens: the song's cover, fetched through the music service. A
// song without a cover shows the template's picture; a picture already showing that cover is kept
// and not fetched again; song id 0 asks for nothing.
#include <functional>
#include <memory>

#include "data/MusicData.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
}

namespace dravo {

// onCover runs with the fetched picture, unless alive has expired or holds false by then.
void ShowChatCover(engine::Image* image, const engine::SpritePtr& templatePicture, const MusicData& song,
                   std::weak_ptr<bool> alive, std::function<void(engine::SpritePtr)> onCover);

}  // namespace dravo
