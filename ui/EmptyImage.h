#pragma once
// An invisible touch area: it draws nothing and never asks for a rebuild, but catches touches like
// any image (a full-screen blocker, a larger hit area around a small icon).
#include <nlohmann/json.hpp>

#include "engine/ui/Graphic.h"

namespace dravo {

class EmptyImage : public engine::Graphic {
public:
    EmptyImage() = default;
    explicit EmptyImage(const nlohmann::json& fields);

    bool DrawsGeometry() const override { return false; }
};

}  // namespace dravo
