/*
 * Gives each data test a private temporary folder that AppPaths points at, so the managers read
 * and write there while the test runs. Start hands the catalogue text to MusicListDataMgr before
 * PlayerDataMgr initialises; Restart drops the singletons and runs Start again, so state can carry
 * over through the folder's files. The file helpers let a test look at, replace or list what was
 * saved.
 */
#pragma once
// A fresh world with its own data folder, and small builders for catalogue and score texts.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "core/AppPaths.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "data/SaveFile.h"

class DataTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array.
        char pattern[] = "/tmp/dravo-data-XXXXXX";
        m_Folder = mkdtemp(pattern);
        dravo::AppPaths::SetDataFolder(m_Folder);
    }
    void TearDown() override {
        dravo::AppPaths::SetDataFolder("");
        // With an error_code, a failed removal is reported in ec instead of thrown as a
        // filesystem_error out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
        WorldTest::TearDown();
    }

    // A song with an empty singer gets one made from its id: id 7 becomes "Singer 7".
    struct Song {
        int id = 0;
        int level = 0;
        int unlock_type = 0;
        std::string singer = "";
        int tag = 0;
    };
    static std::string Catalogue(const std::vector<Song>& songs) {
        nlohmann::json a = nlohmann::json::array();
        for (const Song& s : songs)
            a.push_back({{"id", s.id},
                         {"level", s.level},
                         {"name", "Song " + std::to_string(s.id)},
                         {"singer", s.singer.empty() ? "Singer " + std::to_string(s.id) : s.singer},
                         {"unlock_type", s.unlock_type},
                         {"tag", s.tag},
                         {"bpm", 120.5},
                         {"hp", 3}});
        return a.dump();
    }
    // Loads the catalogue, then the save from the data folder.
    static void Start(const std::vector<Song>& songs) {
        dravo::MusicListDataMgr::Instance()->OnInit(Catalogue(songs));
        dravo::PlayerDataMgr::Instance()->OnInit();
    }
    // A new process: fresh managers over the same data folder.
    static void Restart(const std::vector<Song>& songs) {
        dravo::SingletonRegistry::ResetAll();
        Start(songs);
    }
    std::string SavePath() const { return m_Folder + "/DravoGame.json"; }
    static std::string ReadFile(const std::string& path) {
        std::string out;
        dravo::SaveFile::ReadAll(path, out);
        return out;
    }
    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // A fatal assertion returns from this helper only, which is why it returns void; the
        // calling test goes on.
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Sorted, because directory iteration has no defined order and tests need to compare the list.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(m_Folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static dravo::PlayerDataMgr& Save() { return *dravo::PlayerDataMgr::Instance(); }
    static dravo::MusicListDataMgr& List() { return *dravo::MusicListDataMgr::Instance(); }

    std::string m_Folder;
};
