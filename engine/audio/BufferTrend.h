#pragma once
// Where a device is in its stream between the buffers it takes. A driver hands buffers over at
// uneven times (a thread woken late, a file written in whole buffers), so the last buffer's stamp
// steps back and forth by that unevenness; a line through the last few hand-overs (time against
// the first frame of each) follows the device's steady pace instead, its slope being the rate the
// device really plays at.
#include <array>
#include <cstdint>
#include <optional>

namespace engine {

class BufferTrend {
public:
    static constexpr int kSpan = 32;      // buffers the line is fitted through
    static constexpr int kMinPoints = 6;  // fewer than this and there is no line yet
    // A hand-over this much later than the line expects (a device that stopped, a resume, a
    // stall) starts the line again, in buffers of the last hand-over.
    static constexpr double kBreakBuffers = 4.0;

    // A buffer of `frames` frames starting at device frame `frame` was handed over at `ns`.
    void Add(int64_t ns, int64_t frame, int frames);
    void Clear();
    // The device frame being handed over at ns by the line, or nothing while there is no line.
    std::optional<double> FrameAt(int64_t ns) const;
    // The line's rate in frames per second, or nothing.
    std::optional<double> FramesPerSecond() const;
    int Points() const { return m_Count; }

private:
    struct Line {
        double slope = 0.0, at0 = 0.0;  // frames per second and the frame at m_Base's time
    };
    std::optional<Line> Fit() const;

    struct Point {
        int64_t ns = 0, frame = 0;
    };
    std::array<Point, kSpan> m_Points{};
    int m_Count = 0, m_Next = 0;
    int m_LastFrames = 0;
    Point m_Base;  // the first point of the current line: keeps the sums well scaled
};

}  // namespace engine
