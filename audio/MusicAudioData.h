#pragma once
// One cached song of the music player: its clip, the source it plays on and, for a song played
// once through, the timer task that notices its end.
#include <memory>

#include "audio/TimedPlay.h"

namespace dravo {

class MusicAudioData : public TimedPlay, public std::enable_shared_from_this<MusicAudioData> {
public:
    using TimedPlay::TimedPlay;

    // End of a once-through song: the entry leaves the player, then (with a callback) it is told.
    void PlayEnd();
    void FinishCallBack();

protected:
    engine::Action<> EndTask() override;
};

}  // namespace dravo
