/*
 * Builds shader descriptions from annotated GLSL text and keeps them by name in one library behind
 * a mutex. Lookups and registration take the lock and then call ScanLocked, which reads the
 * shaders folder when it has not yet been read for the current asset root. Parse does the text
 * work and never touches the library, so the scan can call it with the lock held.
 */
#include "engine/render/Shader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/assets/AssetLoader.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

struct Library {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const ShaderInfo>> shaders;
    std::string scannedRoot;
    bool scanned = false;
};
Library& Lib() {
    static Library lib;
    return lib;
}

// The caller must hold lib.mutex; it is not recursive, so taking it again here would deadlock.
void ScanLocked(Library& lib) {
    std::string root = AssetLoader::Instance().Root();
    if (lib.scanned && lib.scannedRoot == root) return;
    // Recorded before the folder is checked, so a missing folder is not probed again on each
    // lookup until the root changes or Reset is called.
    lib.scanned = true;
    lib.scannedRoot = root;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = fs::path(root) / "shaders";
    if (!fs::is_directory(dir, ec)) return;
    for (auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".glsl") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        ShaderInfo info;
        std::string error;
        if (!ShaderLibrary::Parse(ss.str(), info, &error)) {
            Log::Warning("Shader " + entry.path().string() + ": " + error);
            continue;
        }
        info.file = entry.path().string();
        std::string name = info.name;  // info is moved from below
        // A name already held is kept, so entries that were registered or came from an earlier
        // root win over a file found now.
        if (!lib.shaders.count(name)) lib.shaders[name] = std::make_shared<ShaderInfo>(std::move(info));
    }
}

// Stops at the first token that is not a number. The annotation's leading word must already have
// been read from the stream.
std::vector<float> Numbers(std::istringstream& in) {
    std::vector<float> v;
    float f;
    while (in >> f) v.push_back(f);
    return v;
}

}  // namespace

bool ShaderInfo::HasProperty(const std::string& property) const {
    for (auto& n : propertyNames)
        if (n == property) return true;
    return false;
}

bool ShaderLibrary::Parse(const std::string& source, ShaderInfo& out, std::string* error) {
    out = {};
    out.source = source;
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        // Splits the line into GLSL code and annotation. Without a mark, the whole line is code
        // and the note stays empty.
        auto mark = line.find("//!");
        std::string code = line.substr(0, mark);
        std::string note = mark == std::string::npos ? std::string() : line.substr(mark + 3);
        std::istringstream noteIn(note);
        std::string word;
        noteIn >> word;
        if (word == "shader") {
            // The name runs from the first quote to the last; a lone quote makes both positions
            // equal and is ignored.
            auto q0 = note.find('"'), q1 = note.rfind('"');
            if (q0 != std::string::npos && q1 > q0) out.name = note.substr(q0 + 1, q1 - q0 - 1);
            continue;
        }
        if (word == "queue") {
            noteIn >> out.renderQueue;
            continue;
        }
        std::istringstream codeIn(code);
        std::string kw, type, prop;
        // Splitting at spaces turns "uniform vec4 _Color;" into three words, the last still
        // carrying its semicolon, which is trimmed below.
        codeIn >> kw >> type >> prop;
        if (kw != "uniform") continue;
        while (!prop.empty() && (prop.back() == ';' || prop.back() == ' ')) prop.pop_back();
        if (prop.empty() || prop[0] != '_') continue;  // engine uniforms (matrices, fog) are not material data
        // Scale and offset vectors belong to their texture, so _MainTex_ST is not listed as a
        // property of its own.
        if (prop.size() > 3 && prop.compare(prop.size() - 3, 3, "_ST") == 0) continue;
        int id = ShaderProperty::ToID(prop);
        std::vector<float> n = Numbers(noteIn);
        // Numbers left out of the annotation take the given fallback: "color 1 0 0" becomes opaque
        // red because alpha falls back to 1, while missing vector parts become 0.
        auto at = [&](size_t i, float d) { return i < n.size() ? n[i] : d; };
        if (type == "sampler2D") {
            out.defaults.SetTexture(id, nullptr);
        } else if (type == "float") {
            out.defaults.SetFloat(id, at(0, 0.0f));
        } else if (type == "vec4" && word == "color") {
            out.defaults.SetColor(id, Color{at(0, 1), at(1, 1), at(2, 1), at(3, 1)});
        } else if (type == "vec4") {
            out.defaults.SetVector(id, {at(0, 0), at(1, 0), at(2, 0), at(3, 0)});
        } else {
            // Uniforms of other types, such as mat4, get neither a default nor an entry in
            // propertyNames.
            continue;
        }
        out.propertyNames.push_back(prop);
    }
    if (out.name.empty()) {
        if (error) *error = "no //! shader \"Name\" line";
        return false;
    }
    return true;
}

std::shared_ptr<const ShaderInfo> ShaderLibrary::Find(const std::string& name) {
    Library& lib = Lib();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ScanLocked(lib);
    auto it = lib.shaders.find(name);
    if (it != lib.shaders.end()) return it->second;
    auto unknown = std::make_shared<ShaderInfo>();
    unknown->name = name;
    return unknown;
}

bool ShaderLibrary::Exists(const std::string& name) {
    Library& lib = Lib();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ScanLocked(lib);
    return lib.shaders.count(name) != 0;
}

std::vector<std::string> ShaderLibrary::Names() {
    Library& lib = Lib();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ScanLocked(lib);
    std::vector<std::string> names;
    for (auto& [n, s] : lib.shaders) names.push_back(n);
    return names;
}

void ShaderLibrary::Register(ShaderInfo info) {
    Library& lib = Lib();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ScanLocked(lib);
    std::string name = info.name;
    // Replaces the map entry, not the object: whoever holds the earlier description keeps it
    // unchanged.
    lib.shaders[name] = std::make_shared<ShaderInfo>(std::move(info));
}

// Registered shaders are dropped too, and unlike files they do not return with the next scan.
void ShaderLibrary::Reset() {
    Library& lib = Lib();
    std::lock_guard<std::mutex> lock(lib.mutex);
    lib.shaders.clear();
    lib.scanned = false;
}

}  // namespace engine
