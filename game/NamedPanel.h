#pragma once
// A panel known only by its template name: opened through the panel manager like any panel, with
// nothing behind it but its template. Screens open a panel this way when its own class is not there
// to open it (the template's ctrl still drives whatever it binds).
#include "ui/UIBasePanel.h"

namespace dravo {

template <const char* const* Name>
class NamedPanel : public UIBasePanel {
public:
    explicit NamedPanel(UIOpenParameterPtr param) : UIBasePanel(*Name, std::move(param)) {}
};

}  // namespace dravo
