#pragma once
// Host answers that come a while after the request (a simulated advert), sent on game time.
#include <string>

namespace host {

class HostScheduler {
public:
    static void SendLater(double seconds, std::string object, std::string method, std::string text);
    static void Clear();
};

}  // namespace host
