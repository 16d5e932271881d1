/*
 * Ends a one-shot effect from its timer task: the callback runs first, if there is one, then the
 * source goes back to EffectsAudioMgr.
 */
#include "audio/AudioData.h"

#include "audio/EffectsAudioMgr.h"
#include "core/Tools.h"

namespace dravo {

engine::Action<> AudioData::EndTask() {
    return callBack ? engine::Action<>::Bind<&AudioData::FinishCallBack>(this) : engine::Action<>::Bind<&AudioData::PlayEnd>(this);
}

void AudioData::PlayEnd() {
    auto keep = shared_from_this();  // the manager forgets this play on the way
    pauce = false;
    stop = true;
    if (EffectsAudioMgr* m = EffectsAudioMgr::Instance()) m->DisposeAudioSource(*this);
}

void AudioData::FinishCallBack() {
    auto keep = shared_from_this();
    // Told before PlayEnd, so this play still holds its source when the callback begins.
    Tools::Notify(callBack);
    PlayEnd();
}

}  // namespace dravo
