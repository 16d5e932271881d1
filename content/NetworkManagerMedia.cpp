// Song media: a song's audio and cover from the music service, and device files.
#include <algorithm>
#include <cctype>

#include "audio/MusicAudioMgr.h"
#include "content/BrovikMusicManager.h"
#include "content/NetworkManager.h"
#include "core/ResourceMgr.h"
#include "core/Tools.h"
#include "data/LocalMusicDataMgr.h"
#include "engine/log/Log.h"
#include "engine/media/FileNames.h"
#include "engine/media/MediaFetcher.h"

namespace dravo {

// Gets songs' audio and covers, and audio files on the device, and hands each result to the
// caller's callback. A song's audio comes from the player if it already holds the clip; otherwise
// the bridge is asked for a path, which goes on to LoadAudio. Covers go through LoadTexture and
// end as sprites in m_MusicIconDic, shared by later requests for the same id until
// OnClearMusicIconDic empties it. The fetches answer through lambdas, so these capture by value
// whatever they need after the method has returned.
void NetworkManager::LoadAudioClip(int id, engine::Action<engine::AudioClipPtr> callback, bool isLoop,
                                   Failure onFailure) {
    std::string name = std::to_string(id);
    MusicAudioMgr* player = MusicAudioMgr::Instance();
    if (player) {
        if (engine::AudioClipPtr clip = player->GetAudioClip(name, isLoop)) {
            Tools::Notify(callback, clip);
            return;
        }
    }
    BrovikMusicManager* bridge = BrovikMusicManager::instance;
    if (!bridge) return;
    // Both callback slots are filled before getMusicPath is called, so an answer that comes during
    // the call already finds them set.
    bridge->onMusicPathCallBack =
        BrovikMusicManager::TextCallback::FromLambda([this, name, callback, isLoop, onFailure](const std::string& path) {
            LoadAudio(path, name,
                      engine::Action<engine::AudioClipPtr>::FromLambda([callback, isLoop](engine::AudioClipPtr clip) {
                          // LoadAudio has already named the clip with the id, the same text
                          // GetAudioClip is asked for above. The player is looked up again because
                          // this runs later than the first check.
                          if (MusicAudioMgr* p = MusicAudioMgr::Instance()) p->OnAddMusic(clip, isLoop);
                          Tools::Notify(callback, clip);
                      }),
                      onFailure);
        });
    // This slot covers only a song without a path; a file that cannot be fetched or decoded is
    // reported by LoadAudio through onFailure.
    if (onFailure)
        bridge->onMusicPathCallBackFailure = engine::Action<>::FromLambda(
            [onFailure, name] { Tools::Notify(onFailure, "the music service has no audio for song " + name); });
    else
        bridge->onMusicPathCallBackFailure = engine::Action<>::Bind<&NetworkManager::OnChangeDefaultLevel>(this);
    bridge->getMusicPath(id);
}

// Takes a bare path, since the scheme is added here, and requests Ogg Vorbis whatever the file is
// called.
void NetworkManager::LoadAudio(const std::string& url, const std::string& id, engine::Action<engine::AudioClipPtr> action,
                               Failure onFailure) {
    engine::MediaFetcher::Instance().FetchAudio(
        this, "file://" + url, engine::AudioFormat::OggVorbis, [url, id, action, onFailure](const engine::MediaResult& r) {
            if (!r.ok || !r.clip) {
                // Why, in words a maintainer can act on: empty, not audio, unsupported, too long.
                const std::string why = r.error.empty() ? "no clip was made" : r.error;
                engine::Log::Error("歌曲音频无法使用：" + engine::ValidUtf8(url) + "：" + why);
                Tools::Notify(onFailure, why);
                return;
            }
            r.clip->SetName(id);
            Tools::Notify(action, engine::AudioClipPtr(r.clip));
        });
}

void NetworkManager::LoadMusicIcon(int id, engine::Action<std::shared_ptr<engine::Sprite>> callback) {
    std::string key = std::to_string(id);
    std::string path = BrovikMusicManager::instance ? BrovikMusicManager::instance->getMusicCover(id) : std::string();
    if (path.empty()) {
        Tools::Notify(callback, std::shared_ptr<engine::Sprite>());
        return;
    }
    LoadTexture("file://" + path, [this, key, callback](std::shared_ptr<engine::Texture> picture) {
        // The cache is asked when the picture arrives, so a cached cover is fetched again but
        // only one sprite is ever handed out per id.
        std::shared_ptr<engine::Sprite>& sprite = m_MusicIconDic[key];
        // The reference points into the map, where the lookup has just made an empty entry for a
        // new id, so assigning to it fills the cache. If two requests for one id overlap, the
        // second picture to arrive finds the first one's sprite and is dropped.
        if (!sprite) {
            engine::SpriteRect rect{0, 0, static_cast<float>(picture->Width()), static_cast<float>(picture->Height())};
            sprite = std::make_shared<engine::Sprite>(key, picture, rect, glm::vec2(0.5f, 0.5f));
        }
        Tools::Notify(callback, sprite);
    });
}

// A failure is only logged and action does not run, so action may use the texture without a null
// check, as LoadMusicIcon does.
void NetworkManager::LoadTexture(const std::string& url, std::function<void(std::shared_ptr<engine::Texture>)> action) {
    engine::MediaFetcher::Instance().FetchTexture(this, url, [action](const engine::MediaResult& r) {
        if (!r.ok || !r.texture) {
            engine::Log::Info(r.error);
            return;
        }
        if (action) action(r.texture);
    });
}

void NetworkManager::LoadLocalAudioFile(const AudioFile& audioFile, engine::Action<engine::AudioClipPtr> callBack,
                                        Failure onFailure) {
    const std::string address = "file://" + audioFile.path;
    const std::string shown = engine::ValidUtf8(address);  // logs and screens take text, not bytes
    // The name ends at the first dot but the extension starts after the last: "My.Song.MP3" gives
    // "My" and "mp3". Without a dot the whole name is kept and the empty extension falls through
    // to WAV.
    const std::string clipName = audioFile.name.substr(0, audioFile.name.find('.'));
    std::string ext;
    if (size_t dot = audioFile.name.rfind('.'); dot != std::string::npos) ext = audioFile.name.substr(dot + 1);
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // of a non-ASCII name can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    // FLAC is decoded as itself; any other unknown extension is tried as WAV, and AAC is not
    // something the game decodes.
    engine::AudioFormat format = ext == "mp3"    ? engine::AudioFormat::Mpeg
                                 : ext == "ogg"  ? engine::AudioFormat::OggVorbis
                                 : ext == "acc"  ? engine::AudioFormat::Aac
                                 : ext == "flac" ? engine::AudioFormat::Flac
                                                 : engine::AudioFormat::Wav;
    engine::MediaFetcher::Instance().FetchAudio(
        this, address, format, [shown, clipName, callBack, onFailure](const engine::MediaResult& r) {
            if (!r.ok) {
                engine::Log::Error(shown + "音频加载失败：" + r.error);
                Tools::Notify(onFailure, r.error);
                return;
            }
            // The fetch can succeed and still yield no clip, perhaps with no error text, so a
            // fixed reason stands in.
            if (!r.clip) {
                engine::Log::Error(shown + "音频转换失败：无法将下载内容转换为AudioClip");
                const std::string why = r.error.empty() ? "no clip was made" : r.error;
                engine::Log::Error(shown + "：" + why);
                Tools::Notify(onFailure, why);
                return;
            }
            r.clip->SetName(clipName);
            Tools::Notify(callBack, engine::AudioClipPtr(r.clip));
        });
}

// Sprites still held elsewhere outlive the clear through their shared_ptr, and the next request
// for an id builds a new one. The unload reaches beyond covers: it acts on the same manager the
// start-up list loads through.
void NetworkManager::OnClearMusicIconDic() {
    StopRoutines();
    m_MusicIconDic.clear();
    ResourceMgr::GetManager(GlobalEnum::LoadType::Resource)->UnLoadAllAsset();
}

}  // namespace dravo
