/*
 * Ends a once-through song: MusicAudioMgr drops the entry and takes back its source before the
 * callback is told.
 */
#include "audio/MusicAudioData.h"

#include "audio/MusicAudioMgr.h"
#include "core/Tools.h"

namespace dravo {

engine::Action<> MusicAudioData::EndTask() {
    return callBack ? engine::Action<>::Bind<&MusicAudioData::FinishCallBack>(this)
                    : engine::Action<>::Bind<&MusicAudioData::PlayEnd>(this);
}

void MusicAudioData::PlayEnd() {
    auto keep = shared_from_this();  // the manager drops this entry on the way
    if (MusicAudioMgr* m = MusicAudioMgr::Instance()) m->DisposeAudioSource(*this);
    Stop();
}

void MusicAudioData::FinishCallBack() {
    auto keep = shared_from_this();
    engine::Action<> cb = callBack;
    // The entry leaves first, so a callback that plays the same song gets a new entry, not this
    // ending one.
    PlayEnd();
    Tools::Notify(cb);
}

}  // namespace dravo
