#pragma once
// The platform's runtime permissions, asked through the host's permission class: whether the user
// has granted one, and the request that shows the platform's dialog (the answer is read again
// later; the dialog reports nothing back). A host without a permission class (the desktop) has no
// runtime permissions, so everything counts as granted there.
#include <string>

namespace dravo {

class StoragePermission {
public:
    static constexpr const char* HostClassName = "dravo.engine.Permission";
    static constexpr const char* ExternalStorageRead = "android.permission.READ_EXTERNAL_STORAGE";

    static bool HasUserAuthorizedPermission(const std::string& permission);
    static void RequestUserPermission(const std::string& permission);
};

}  // namespace dravo
