/*
 * Checks both directions of the music bridge. Requests go out through a host class registered by
 * name, whose "instance" call returns the service that is asked to load something. Answers come
 * back later as messages to the object BrovikMusicManager and go to the callback slot for their
 * kind. The tests play the host at one end and the requester at the other, and Answer runs one
 * frame after each message.
 */
#include <string>
#include <vector>

#include "TestSupport.h"
#include "content/BrovikMusicManager.h"
#include "engine/host/Host.h"

using namespace dravo;
using engine::GameObject;

namespace {

// Records what the bridge asked the host for.
class RecordingService : public engine::HostObject {
public:
    // One line for each call, the method followed by its arguments with a blank between, so that
    // ids can be compared as decimal text.
    std::vector<std::string> calls;
    engine::HostValue Call(const std::string& method, const engine::HostArgs& args) override {
        std::string line = method;
        for (auto& a : args) line += " " + engine::AsString(a);
        calls.push_back(line);
        // The cover is the one request answered through the return value; the others get an empty
        // value here and their data in a later message.
        if (method == "BrovikLoadAndPostMusicCover") return std::string("/covers/" + engine::AsString(args[0]) + ".png");
        return {};
    }
};

// Plays the registered host class. The service is shared, so a test can read the recorded calls
// through this object while the bridge uses the same service.
class ServiceClass : public engine::HostObject {
public:
    std::shared_ptr<RecordingService> service = std::make_shared<RecordingService>();
    engine::HostValue Call(const std::string& method, const engine::HostArgs&) override {
        // The cast passes the service on as the base type that host code deals in.
        if (method == "instance") return std::static_pointer_cast<engine::HostObject>(service);
        return {};
    }
};

// Takes the place of game code that waits for data; its address is bound into the slots, so it has
// to live until the last answer of a test.
struct Requester {
    std::vector<std::string> got;
    int failures = 0;
    void OnText(const std::string& t) { got.push_back(t); }
    void OnFail() { ++failures; }
};

class MusicBridgeTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Host::Clear();
        // The first bridge made stays the instance, so a pointer left from an earlier test would
        // keep this test's bridge from taking its place.
        BrovikMusicManager::instance = nullptr;
    }
    void TearDown() override {
        engine::Host::Clear();
        WorldTest::TearDown();
    }
    BrovikMusicManager* MakeBridge() {
        return GameObject::Create("BrovikMusicManager")->AddComponent<BrovikMusicManager>();
    }
    // The method name selects the kind of answer. The text is optional because the host may send
    // null, which is not the same as an empty string.
    void Answer(const char* method, std::optional<std::string> text) {
        engine::World::Instance().SendMessage("BrovikMusicManager", method, std::move(text));
        Frames(1);
    }
};

}  // namespace

TEST_F(MusicBridgeTest, RequestsReachTheServiceWithDecimalIds) {
    auto cls = std::make_shared<ServiceClass>();
    engine::Host::RegisterClass(BrovikMusicManager::HostClassName, cls);
    BrovikMusicManager* bridge = MakeBridge();
    EXPECT_EQ(BrovikMusicManager::instance, bridge);
    bridge->getMusicList();
    bridge->getMusicConfig(1003);
    bridge->getMusicPath(7);
    bridge->getBarrierResource();
    EXPECT_EQ(bridge->getMusicCover(12), "/covers/12.png");
    EXPECT_EQ(cls->service->calls,
              (std::vector<std::string>{"BrovikLoadAndPostMusicList", "BrovikLoadAndPostMusicConfig 1003",
                                        "BrovikLoadAndPostMusicPath 7", "BrovikLoadAndPostResource barrier",
                                        "BrovikLoadAndPostMusicCover 12"}));
    MakeBridge();
    EXPECT_EQ(BrovikMusicManager::instance, bridge) << "the first bridge stays the instance";
}

// With no class registered the bridge has no service: a request is dropped without an error, and a
// cover comes back as an empty string, not as null.
TEST_F(MusicBridgeTest, WithoutAServiceRequestsDoNothingAndCoversAreEmpty) {
    BrovikMusicManager* bridge = MakeBridge();
    EXPECT_EQ(bridge->AnalyitcsInstance, nullptr);
    bridge->getMusicList();
    EXPECT_EQ(bridge->getMusicCover(1), "");
}

TEST_F(MusicBridgeTest, OneAnswerGoesToTheLatestRequesterOnce) {
    BrovikMusicManager* bridge = MakeBridge();
    Requester first, second;
    bridge->onMusicPathCallBack = BrovikMusicManager::TextCallback::Bind<&Requester::OnText>(&first);
    bridge->getMusicPath(1);
    // There is one slot for paths, and an answer does not say which request it belongs to. This
    // assignment therefore displaces the first requester for good.
    bridge->onMusicPathCallBack = BrovikMusicManager::TextCallback::Bind<&Requester::OnText>(&second);
    bridge->getMusicPath(2);
    // The first answer to arrive uses up the slot, so the late one for song 1 finds it empty and
    // is dropped.
    Answer("BrovikOnMusicPathData", "/audio/2.ogg");
    Answer("BrovikOnMusicPathData", "/audio/1.ogg");
    EXPECT_TRUE(first.got.empty());
    EXPECT_EQ(second.got, (std::vector<std::string>{"/audio/2.ogg"}));
}

TEST_F(MusicBridgeTest, NullAnswerKeepsTheCallbackForALaterOne) {
    BrovikMusicManager* bridge = MakeBridge();
    Requester r;
    bridge->onMusicListCallBack = BrovikMusicManager::TextCallback::Bind<&Requester::OnText>(&r);
    // A null answer neither calls the slot nor empties it, so the requester still gets the "[]"
    // that follows.
    Answer("BrovikOnMusicListData", std::nullopt);
    EXPECT_TRUE(r.got.empty());
    Answer("BrovikOnMusicListData", "[]");
    EXPECT_EQ(r.got, (std::vector<std::string>{"[]"}));
}

TEST_F(MusicBridgeTest, FailuresFireTheirOwnSlotOnceAndUnknownTextsAreIgnored) {
    BrovikMusicManager* bridge = MakeBridge();
    Requester score, path, list;
    // Three kinds of failure, each with a slot of its own, share one message; its text picks the
    // slot. score also takes the success slot, to show that a failure does not touch it.
    bridge->onTableCallBackFailure = BrovikMusicManager::FailCallback::Bind<&Requester::OnFail>(&score);
    bridge->onMusicPathCallBackFailure = BrovikMusicManager::FailCallback::Bind<&Requester::OnFail>(&path);
    bridge->onMusicListCallBackFailure = BrovikMusicManager::FailCallback::Bind<&Requester::OnFail>(&list);
    bridge->onMusicConfigCallBack = BrovikMusicManager::TextCallback::Bind<&Requester::OnText>(&score);
    // The first text fires the table slot and empties it, the second finds it empty, the third
    // differs in case and the last is unknown: one failure in all.
    for (const char* text : {"BrovikGetTableFailure", "BrovikGetTableFailure", "brovikgettablefailure", "Other"})
        Answer("BrovikCallBackFailure", std::string(text));
    EXPECT_EQ(score.failures, 1);
    EXPECT_EQ(path.failures, 0);
    EXPECT_EQ(list.failures, 0);
    // A failure leaves the success slot armed, so a retried request still reaches it.
    Answer("BrovikOnMusicConfigData", "[{}]");
    EXPECT_EQ(score.got, (std::vector<std::string>{"[{}]"}));
}

TEST_F(MusicBridgeTest, AFailureCallbackMayArmItsSlotAgainForARetry) {
    BrovikMusicManager* bridge = MakeBridge();
    struct Retrier {
        BrovikMusicManager* bridge;
        int budget = 3, failures = 0;
        void OnFail() {
            ++failures;
            // Works only because the bridge empties the slot before it calls back; emptied
            // afterwards, the new callback would be lost and the count would stop at 1.
            if (budget-- > 0) bridge->onMusicListCallBackFailure = BrovikMusicManager::FailCallback::Bind<&Retrier::OnFail>(this);
        }
    } retrier{bridge};
    bridge->onMusicListCallBackFailure = BrovikMusicManager::FailCallback::Bind<&Retrier::OnFail>(&retrier);
    // Six messages are more than the budget allows. Failures 1 to 3 arm the slot again and bring
    // budget from 3 to 0, failure 4 does not, and messages 5 and 6 find it empty.
    for (int i = 0; i < 6; ++i) Answer("BrovikCallBackFailure", std::string("BrovikGetMusicListFailure"));
    EXPECT_EQ(retrier.failures, 4) << "a first failure and three retries";
}
