/*
 * Each call finds the host's permission class anew and passes the permission name to it; where
 * there is no such class, the query answers true and the request does nothing.
 */
#include "bridge/StoragePermission.h"

#include "engine/host/Host.h"

namespace dravo {

bool StoragePermission::HasUserAuthorizedPermission(const std::string& permission) {
    auto permissions = engine::Host::FindClass(HostClassName);
    if (!permissions) return true;
    return engine::AsBool(permissions->Call("HasUserAuthorizedPermission", {permission}));
}

void StoragePermission::RequestUserPermission(const std::string& permission) {
    if (auto permissions = engine::Host::FindClass(HostClassName)) permissions->Call("RequestUserPermission", {permission});
}

}  // namespace dravo
