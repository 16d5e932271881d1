/*
 * Puts a song's cover on an image: the template picture goes up at once, and the fetched one is
 * handed to onCover later.
 */
#include "screens/ChatCover.h"

#include <string>

#include "content/NetworkManager.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace dravo {

void ShowChatCover(engine::Image* image, const engine::SpritePtr& templatePicture, const MusicData& song,
                   std::weak_ptr<bool> alive, std::function<void(engine::SpritePtr)> onCover) {
    if (!image) return;
    if (song.id == 0 || song.cover == 0) {
        image->SetSprite(templatePicture);
        return;
    }
    const engine::SpritePtr& shown = image->GetSprite();
    // Sprites are recognised by name, the cover number as text: cover 42 matches a sprite named
    // "42".
    if (shown && shown->Name() == std::to_string(song.cover)) return;
    // Another singer's picture does not stay up while this one's is on its way.
    image->SetSprite(templatePicture);
    NetworkManager* net = NetworkManager::Instance();
    if (!net) return;
    net->LoadMusicIcon(song.cover, engine::Action<std::shared_ptr<engine::Sprite>>::FromLambda(
                                       [alive, onCover = std::move(onCover)](std::shared_ptr<engine::Sprite> sprite) {
                                           // Checked before onCover runs, since that function may
                                           // use an owner that has gone. The callback does not
                                           // touch image itself.
                                           auto token = alive.lock();
                                           if (!token || !*token || !sprite) return;
                                           onCover(std::move(sprite));
                                       }));
}

}  // namespace dravo
