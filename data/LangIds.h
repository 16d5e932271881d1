#pragma once
// Ids of the rows of the language table (assets/tables/Lang.json), by screen.
// Each comment is the row's English text. Ids from 20000 on belong to the chat tables' texts,
// which are referenced from those tables rather than by name.

namespace dravo {

// Common words
constexpr int kLangPlay = 1001;  // Play
constexpr int kLangListen = 1002;  // Listen
constexpr int kLangClose = 1003;  // Close
constexpr int kLangBack = 1004;  // Back
constexpr int kLangHome = 1005;  // Home
constexpr int kLangRetry = 1006;  // Retry
constexpr int kLangWatchAd = 1007;  // Watch ad
constexpr int kLangFree = 1008;  // Free
constexpr int kLangDiamonds = 1009;  // Diamonds
constexpr int kLangStars = 1010;  // Stars
constexpr int kLangScore = 1011;  // Score
constexpr int kLangGameName = 1012;  // Dravo

// Main panel: page tabs
constexpr int kLangTabSongs = 1101;  // Songs
constexpr int kLangTabSkins = 1102;  // Skins
constexpr int kLangTabSettings = 1103;  // Settings
constexpr int kLangTabChat = 1104;  // Chat

// Song list, song cells, daily song and featured card
constexpr int kLangAllSongs = 1201;  // All songs
constexpr int kLangHotTab = 1202;  // Hot
constexpr int kLangHotBadge = 1203;  // HOT
constexpr int kLangEasy = 1204;  // Easy
constexpr int kLangHard = 1205;  // Hard
constexpr int kLangMad = 1206;  // Mad
constexpr int kLangDailySong = 1207;  // Song of the day
constexpr int kLangDailyRefresh = 1208;  // New song in
constexpr int kLangBackToTop = 1209;  // Back to top
constexpr int kLangFeatured = 1210;  // Featured
constexpr int kLangListenersNow = 1211;  // {0}people listening now
constexpr int kLangWatchAdToPlay = 1212;  // Watch ad to play
constexpr int kLangAdBadge = 1213;  // AD

// Skin store and the ready screen's skin strip
constexpr int kLangUse = 1301;  // Use
constexpr int kLangInUse = 1302;  // In use
constexpr int kLangScoreBonus = 1303;  // Score bonus
constexpr int kLangDiamondBonus = 1304;  // Diamond bonus
constexpr int kLangLimitedTime = 1305;  // Limited time
constexpr int kLangDaysLeft = 1306;  // {0}d
constexpr int kLangBonusPercent = 1307;  // +{0}%
constexpr int kLangBonusNone = 1308;  // : 100%
constexpr int kLangBonusWithExtra = 1309;  // : 100% <color=green>(+{0}%)</color><sprite=0>
constexpr int kLangUnlockByAds = 1310;  // Watch {0} ads to unlock
constexpr int kLangUnlockByDiamonds = 1311;  // Unlock for {0} diamonds
constexpr int kLangChooseSkin = 1312;  // Choose your skin

// In-game panel: ready, playing, pause and fail screens
constexpr int kLangTapToStart = 1401;  // Tap to start
constexpr int kLangGuideDrag = 1402;  // Hold and drag left or right to move
constexpr int kLangBestScorePrefix = 1403;  // Best score:
constexpr int kLangPaused = 1404;  // Paused
constexpr int kLangResume = 1405;  // Resume
constexpr int kLangRevive = 1406;  // Revive
constexpr int kLangContinueQuestion = 1407;  // Continue?
constexpr int kLangNoThanks = 1408;  // No, thanks
constexpr int kLangPerfect = 1409;  // Perfect
constexpr int kLangGreat = 1410;  // Great
constexpr int kLangMiss = 1411;  // Miss
constexpr int kLangStreak = 1412;  // X{0}

// Settlement
constexpr int kLangResults = 1501;  // Results
constexpr int kLangBest = 1502;  // Best
constexpr int kLangNewRecord = 1503;  // New record!
constexpr int kLangNextSong = 1504;  // Next song
constexpr int kLangReplay = 1505;  // Replay
constexpr int kLangUnlockNextSong = 1506;  // Unlock next song
constexpr int kLangYouMayAlsoLike = 1507;  // You may also like
constexpr int kLangDiamondGain = 1508;  // + {0}

// Loading screens
constexpr int kLangLoadingStatus = 1601;  // loading
constexpr int kLangPreparingSong = 1602;  // Preparing the song
constexpr int kLangTipPerfect = 1603;  // Land in the middle of a platform for a Perfect!
constexpr int kLangTipStars = 1604;  // Collect stars on the road: up to three per song.
constexpr int kLangTipSkinBonus = 1605;  // Skins with a bonus earn you more diamonds or a higher score.

// Card draw and reward cards
constexpr int kLangCollectNotesHint = 1701;  // Collect notes to draw a card
constexpr int kLangDrawCard = 1702;  // Draw a card!
constexpr int kLangCardProgress = 1703;  // {0}/{1}
constexpr int kLangDiamondCard = 1704;  // Diamond card
constexpr int kLangSongCard = 1705;  // Song card
constexpr int kLangSongPack = 1706;  // Song pack
constexpr int kLangGotDiamonds = 1707;  // You got {0} diamonds!
constexpr int kLangAdForMoreDiamonds = 1708;  // Watch an ad for {0} more
constexpr int kLangPlayNow = 1711;  // Play now
constexpr int kLangOpen = 1712;  // Open
constexpr int kLangCollect = 1713;  // Collect
constexpr int kLangTapToOpen = 1714;  // Tap to open
constexpr int kLangReward = 1715;  // Reward

// Chat page, chat room and chat toast
constexpr int kLangSingers = 1801;  // Singers
constexpr int kLangNewMessage = 1802;  // New message
constexpr int kLangTapToChat = 1803;  // Tap to chat
constexpr int kLangAskQuestion = 1804;  // Ask a question
constexpr int kLangPlayMySong = 1805;  // Play my song
constexpr int kLangOnline = 1806;  // Online

// Settings page and rating panel
constexpr int kLangVibration = 1901;  // Vibration
constexpr int kLangSound = 1902;  // Sound
constexpr int kLangLanguage = 1903;  // Language
constexpr int kLangRateUs = 1904;  // Rate us
constexpr int kLangTermsOfUse = 1905;  // Terms of use
constexpr int kLangPrivacyPolicy = 1906;  // Privacy policy
constexpr int kLangVersion = 1907;  // Version
constexpr int kLangSwitchOn = 1908;  // On
constexpr int kLangSwitchOff = 1909;  // Off
constexpr int kLangChooseLanguage = 1910;  // Choose language
constexpr int kLangEnjoyingGame = 1911;  // Enjoying the game?
constexpr int kLangTapStarToRate = 1912;  // Tap a star to rate us
constexpr int kLangRatingHelps = 1913;  // Your rating helps us make the game better.
constexpr int kLangNotNow = 1914;  // Not now

// Language picker: each name in its own language; id = 2000 + GlobalEnum::LangType
constexpr int kLangNameAr = 2000;  // العربية
constexpr int kLangNameDe = 2001;  // Deutsch
constexpr int kLangNameEn = 2002;  // English
constexpr int kLangNameSp = 2003;  // Español
constexpr int kLangNameFr = 2004;  // Français
constexpr int kLangNameInd = 2005;  // Indonesia
constexpr int kLangNameIt = 2006;  // Italiano
constexpr int kLangNameJp = 2007;  // 日本語
constexpr int kLangNameKr = 2008;  // 한국어
constexpr int kLangNamePt = 2009;  // Português
constexpr int kLangNameRu = 2010;  // русский
constexpr int kLangNameTh = 2011;  // ประเทศไทย
constexpr int kLangNameVn = 2012;  // Việt nam
constexpr int kLangNameChs = 2013;  // 简体中文
constexpr int kLangNameCht = 2014;  // 繁体中文
constexpr int kLangNameTr = 2015;  // Türk
constexpr int kLangNameHi = 2016;  // हिंदी

// Device music screens
constexpr int kLangMyMusic = 2101;  // My music
constexpr int kLangPlayDeviceSongs = 2102;  // Play songs from your phone
constexpr int kLangSearchDeviceSongs = 2103;  // Search your songs
constexpr int kLangNoDeviceSongs = 2104;  // No audio files found on this device
constexpr int kLangStoragePermissionNeeded = 2105;  // Allow access to your storage to play your own songs.
constexpr int kLangStoragePermissionDenied = 2106;  // Storage access was denied. Tap again to allow it.
constexpr int kLangNoDeviceSongMatches = 2107;  // No songs match your search

// Tuning panel (each title is followed by the value in use)
constexpr int kLangTuningTitle = 2201;  // Tuning
constexpr int kLangTuneActorSpeed = 2202;  // Actor move speed, current value:
constexpr int kLangTuneGravity = 2203;  // Maximum gravity, current value:
constexpr int kLangTuneActorMaxY = 2204;  // Actor jump height, current value:
constexpr int kLangTuneNoteJumpAnim = 2205;  // Platform bounce height, current value:
constexpr int kLangTuneMusicBpm = 2206;  // Music BPM, current value:
constexpr int kLangTuneNoteSpeed = 2207;  // Platform speed offset (the actual speed depends on the BPM), current value:
constexpr int kLangTuneNoteSpeedUpOffset = 2208;  // Platform starting sprint speed offset, current value:
constexpr int kLangTuneNoteMaxX = 2209;  // Platform starting sprint distance, current value:
constexpr int kLangTuneCameraFollowSpeed = 2210;  // Camera follow speed, current value:
constexpr int kLangTuneCameraMoveDis = 2211;  // Camera follow limit, current value:
constexpr int kLangTuneAudioVisualRange = 2212;  // Audio bounce range, current value:
constexpr int kLangTuneAudioUpLerp = 2213;  // Audio bounce speed, range [1, 30], current value:
constexpr int kLangTuneChangeColorTime = 2214;  // Scene colour change time, current value:

// Search page
constexpr int kLangSearch = 2301;  // Search
constexpr int kLangSearchSongsHint = 2302;  // Search songs
constexpr int kLangNoSongsFound = 2303;  // No songs found
constexpr int kLangHotSongs = 2304;  // Hot songs
constexpr int kLangClear = 2305;  // Clear

// Notices
constexpr int kLangNoAdvert = 2401;  // No ad available right now. Please try again later.

// The save
constexpr int kLangSaveFolderInUse = 2501;  // Another Dravo is using this data folder. This game will not be saved.
constexpr int kLangSaveUnreadable = 2502;  // Your save could not be read. This game will not be saved, and the save is left unchanged.

// Loading failures
constexpr int kLangSongCannotPlay = 2601;  // This song can't be played.

// Settlement caption: how the run ended
constexpr int kLangSongComplete = 2701;  // Song complete
constexpr int kLangSongFailed = 2702;  // Song failed
constexpr int kLangGaveUp = 2703;  // You gave up

// Skin store page
constexpr int kLangSelectedSkin = 2801;  // Selected skin
constexpr int kLangTapSkinToLook = 2802;  // Tap a skin to look at it
// Skin grades: the same letters in every language.
constexpr int kLangGradeS = 2803;  // S
constexpr int kLangGradeA = 2804;  // A
constexpr int kLangGradeB = 2805;  // B
// Settings page: the device songs' beat detector and the audio offset
constexpr int kLangBeatDetector = 3101;  // Beat detector
constexpr int kLangBeatDetectorClassic = 3102;  // Classic
constexpr int kLangBeatDetectorPrecise = 3103;  // Precise
constexpr int kLangAudioOffset = 3104;  // Audio offset
// Audio offset calibration
constexpr int kLangCalibrationTitle = 3201;  // Audio offset
constexpr int kLangCalibrationHint = 3202;  // Tap on every click: a key, a mouse button or a controller button.
constexpr int kLangCalibrationStart = 3203;  // Start
constexpr int kLangCalibrationListening = 3204;  // Listening… tap along
constexpr int kLangCalibrationMeasured = 3205;  // Measured from your taps. Fine-tune it by hand if you like.
constexpr int kLangCalibrationTooFew = 3206;  // Too few steady taps. Try again.
constexpr int kLangCalibrationDone = 3207;  // Done
constexpr int kLangCalibrationSign = 3208;  // Above zero: you hear the music late, so the road waits for it.
// Reward cards: a won song is a play without an advert, not a song kept unlocked
constexpr int kLangCardSongFreePlay = 9900;  // Play it now, no ad needed!
constexpr int kLangCardPackFreePlay = 9901;  // {0} songs: one plays free!

// First id of the chat tables' texts.
constexpr int kLangChatFirstId = 20000;

}  // namespace dravo
