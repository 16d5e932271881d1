/*
 * Gives asset tests a known starting state: SetUp clears the shared loader, points it at the test
 * assets and registers the probe type. A test that needs its own files calls WriteScratch, which
 * creates a temporary root on first use and moves the loader over to it. TearDown points the
 * loader back and deletes that folder. The probe counts its lifecycle calls for tests to check.
 */
#pragma once
// A fresh asset loader over the repository's assets, a probe component that templates build, and a
// scratch assets folder for files the tests write themselves.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/assets/AssetLoader.h"
#include "engine/scene/ComponentRegistry.h"

// Built from {"type": "TemplateProbe", "label": ..., "value": ...}; records what it saw when it woke.
class TemplateProbe : public engine::Component {
public:
    explicit TemplateProbe(const nlohmann::json& fields)
        : label(fields.value("label", std::string())), value(fields.value("value", 0)) {}
    void Awake() override {
        ++awakes;
        childrenAtAwake = GetTransform().ChildCount();
        valueAtAwake = value;
    }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    std::string label;
    int value = 0;
    int awakes = 0, enables = 0, disables = 0;
    // Stays -1 until Awake runs, so a probe that never woke differs from one that woke with no
    // children.
    int childrenAtAwake = -1;
    int valueAtAwake = -1;
};

class AssetTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::AssetLoader::Instance().Reset();
        engine::AssetLoader::Instance().SetRoot(DRAVO_TEST_ASSETS);
        engine::ComponentRegistry::Register<TemplateProbe>("TemplateProbe");
    }
    void TearDown() override {
        // The loader is a singleton that outlives the test, so its contents and root are put back
        // before the scratch folder it may be reading from is deleted.
        engine::AssetLoader::Instance().Reset();
        engine::AssetLoader::Instance().SetRoot(DRAVO_TEST_ASSETS);
        WorldTest::TearDown();
        if (!m_Scratch.empty()) std::filesystem::remove_all(m_Scratch);
    }

    // A scratch assets root (created on first use) that the loader then reads from.
    const std::filesystem::path& ScratchRoot() {
        if (m_Scratch.empty()) {
            m_Scratch = std::filesystem::temp_directory_path() /
                        ("dravo_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
            // A run that ended early can leave a folder of the same name behind; clearing it keeps
            // old files out of this test.
            std::filesystem::remove_all(m_Scratch);
            std::filesystem::create_directories(m_Scratch);
            // From here on the loader's root is the scratch folder instead of the test assets, so
            // a test should load what it needs from those first.
            engine::AssetLoader::Instance().SetRoot(m_Scratch.string());
        }
        return m_Scratch;
    }
    void WriteScratch(const std::string& relative, const std::string& bytes) {
        // The path may contain subfolders, which are created as needed. Binary mode keeps the
        // bytes exactly as given.
        auto p = ScratchRoot() / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // A 16-bit PCM WAV file.
    static std::string Wav(int rate, int channels, const std::vector<int16_t>& samples) {
        // WAV numbers are little-endian, so the lowest byte goes first whatever the host's own
        // byte order.
        auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
        uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
        // The samples are interleaved and counted over all channels. Two mono samples at 44100
        // give 4 data bytes, a RIFF size of 40, a byte rate of 88200 and a block size of 2.
        std::string s = "RIFF" + u32(36 + dataBytes) + "WAVEfmt " + u32(16) + u16(1) + u16(uint16_t(channels)) +
                        u32(uint32_t(rate)) + u32(uint32_t(rate * channels * 2)) + u16(uint16_t(channels * 2)) +
                        u16(16) + "data" + u32(dataBytes);
        for (int16_t v : samples) s += u16(static_cast<uint16_t>(v));
        return s;
    }

private:
    std::filesystem::path m_Scratch;
};
