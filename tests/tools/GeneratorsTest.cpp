// Every generated asset is what its generator writes today: each generator runs over a copy of the
// tools and assets in a temporary folder; afterwards every file there must equal the committed one,
// so an output edited by hand, or a generator changed without regenerating, shows here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../ProcessSupport.h"

namespace fs = std::filesystem;

namespace {

fs::path RepoRoot() { return fs::path(DRAVO_TEST_ASSETS).parent_path(); }

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> GeneratorNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(RepoRoot() / "tools")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("gen_", 0) == 0 && e.path().extension() == ".py") names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Generators : public ::testing::TestWithParam<std::string> {};

TEST_P(Generators, RewriteTheCommittedAssetsByteForByte) {
    const fs::path work = fs::temp_directory_path() / ("dravo_gen_" + GetParam() + "_" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy(RepoRoot() / "tools", work / "tools", fs::copy_options::recursive);
    fs::copy(RepoRoot() / "assets", work / "assets", fs::copy_options::recursive);
    CommandResult r = RunCommand("cd '" + work.string() + "' && python3 tools/" + GetParam() + ".py");
    ASSERT_EQ(r.code, 0) << GetParam() << " failed:\n" << r.out;
    for (const auto& e : fs::recursive_directory_iterator(work / "assets")) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), work / "assets");
        const fs::path committed = RepoRoot() / "assets" / rel;
        ASSERT_TRUE(fs::exists(committed)) << GetParam() << " writes " << rel << ", which is not committed";
        EXPECT_TRUE(Bytes(e.path()) == Bytes(committed)) << GetParam() << " writes " << rel << " differently from the committed file";
    }
    fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Tools, Generators, ::testing::ValuesIn(GeneratorNames()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
