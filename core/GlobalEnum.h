#pragma once
// The shared vocabulary. Values are the stored numbers (save, tables, event payloads) and are
// exactly these; several enumerations are not consecutive. Where a member's name is used as
// an asset, layer, sound or language name, ToString gives it spelled exactly so.
#include <cstdint>
#include <optional>
#include <string>

namespace dravo {

struct GlobalEnum {
    // Gameplay
    enum class NoteType : int32_t {
        Normal = 0, NeedDiamonds = 1, ScrewPlatform = 2, LengthPlatform = 3, Sway = 4,
        Oblique = 5, LengthPlatformAndDiamonds = 6, Obstructed = 7, AccentNote = 8
    };
    enum class NoteAnimType : int32_t { None = 0, LateralMovement = 3, Rotation = 1, Jump = 2 };
    enum class NoteState : int32_t { InitialSprint = 0, Idle = 1, Transparent = 2 };
    enum class NotePropType : int32_t { None = 0, Actor = 1, Star = 2 };
    enum class PropType : int32_t {
        Diamonds = 0, Star = 1, Road = 2, Road1 = 3, Road2 = 4, Road3 = 5, Road4 = 6, Road5 = 7,
        Road6 = 8, Road7 = 9, Text = 10
    };
    enum class ScoreState : int32_t { None = 0, Miss = 1, Great = 50, Perfect = 100 };
    enum class PlayingPanelType : int32_t { Ready = 0, JustReady = 1, Playing = 2, Pause = 3, GameFail = 4 };
    enum class ActorState : int32_t { None = 0, Normal = 1 };

    // Songs and catalogue
    enum class MusicType : int32_t { Free = 0, NeedAdUnLock = 2 };
    enum class MusicHard : int32_t { Easy = 0, Hard = 1, Mad = 2 };
    enum class MusicTag : int32_t { Hot = 1 };
    enum class MusicListPanelTag : int32_t { All = 0, Hot = 1 };
    enum class CardType : int32_t { Diamonds = 0, Song = 1, SongPackage = 2 };

    // Skins
    enum class ActorLevel : int32_t { None = 0, B = 1, A = 2, S = 3 };
    enum class ActorUnlockType : int32_t { Free = 0, Ads = 1, Diamond = 2 };

    // Presentation
    enum class EffectsType : int32_t { Gold = 0, Diamond = 1, DrawCard = 2, SongPackage = 3, RewardSong = 4, Click = 5 };
    enum class EffectAudioName : int32_t {
        sound1 = 0, sound2 = 1, sound3 = 2, sound4 = 3, sound5 = 4, sound6 = 5, sound7 = 6,
        sound8 = 7, sound9 = 8, send_messnger = 9, Receive_messenger = 10
    };
    enum class GameAudioTye : int32_t { Effect = 0, BGM = 1 };
    enum class SpriteAtlasName : int32_t { PlayingSpriteAtlas = 0, UiMainSpriteAtlas = 1, ActorSpriteAtlas = 2 };
    enum class CanvasType : int32_t { UI2D = 0, DisUI = 1 };
    enum class EntityLayer : int32_t { None = 0, Default = 1, Mask = 2, Effect = 3, UI = 4, TopUI = 5 };
    enum class TextAnchorType : int32_t { Left = 0, Middle = 1, Right = 2 };
    enum class MainPanelType : int32_t { MusicList = 0, ActorList = 1, Settings = 2, Search = 3, ChatPanel = 4 };
    enum class LangType : int32_t {
        AR = 0, DE = 1, EN = 2, SP = 3, FR = 4, IND = 5, IT = 6, JP = 7, KR = 8, PT = 9, RU = 10,
        TH = 11, VN = 12, CHS = 13, CHT = 14, TR = 15, HI = 16
    };
    enum class DebugColor : int32_t { Normal = 0, Red = 1, Yellow = 2, Green = 3 };

    // Vocabulary only.
    enum class Layer : int32_t { Default = 0, UI2D = 1, DisUI = 2 };
    enum class TextSprite : int32_t { Score = 0, Diamond = 1, S = 2, A = 3, B = 4, UpArrows = 5, time = 6 };

    // Asset loading
    enum class LoadType : int32_t { Resource = 0, AssetBundle = 1 };
    enum class AssetType : int32_t { AudioClip = 0, TextAsset = 1, Material = 2, Prefab = 3, Sprite = 4, SpriteAtlas = 5 };
};

// Member names, exactly as listed; empty for a value that names no member.
std::string ToString(GlobalEnum::EffectAudioName v);
std::string ToString(GlobalEnum::SpriteAtlasName v);
std::string ToString(GlobalEnum::CanvasType v);
std::string ToString(GlobalEnum::EntityLayer v);
std::string ToString(GlobalEnum::LangType v);
std::string ToString(GlobalEnum::NoteType v);
std::string ToString(GlobalEnum::ScoreState v);
std::string ToString(GlobalEnum::PropType v);
std::string ToString(GlobalEnum::MainPanelType v);
std::string ToString(GlobalEnum::PlayingPanelType v);

// A language code ("EN", "CHS"...) back to its member.
std::optional<GlobalEnum::LangType> LangTypeFromString(const std::string& code);

// A judgement read from data: only 0, 1, 50 and 100 name one; anything else is no judgement
// and scores nothing.
std::optional<GlobalEnum::ScoreState> ScoreStateFromInt(int32_t value);
int32_t ScorePoints(GlobalEnum::ScoreState s);

}  // namespace dravo
