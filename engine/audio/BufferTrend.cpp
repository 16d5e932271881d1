/*
 * Fits a least-squares line of device frame against hand-over time, so that a playing position can
 * be read between buffers. Add stores hand-overs in a ring and drops them when the stream breaks;
 * FrameAt and FramesPerSecond refit the stored points on every call. Nothing is cached, so a
 * caller's lock has to cover Add and the queries alike.
 */
#include "engine/audio/BufferTrend.h"

#include <cmath>

namespace engine {

void BufferTrend::Clear() {
    m_Count = 0;
    m_Next = 0;
}

void BufferTrend::Add(int64_t ns, int64_t frame, int frames) {
    if (m_Count > 0) {
        const Point& last = m_Points[(m_Next + kSpan - 1) % kSpan];
        // Buffers must join end to end: after frame 4800 with 480 frames, the next has to start at
        // 5280.
        bool broken = frame != last.frame + m_LastFrames || ns < last.ns;
        if (!broken) {
            // Late against the line by several buffers: the device stopped and started again.
            if (std::optional<Line> line = Fit()) {
                const double expected = (static_cast<double>(frame - m_Base.frame) - line->at0) / line->slope;
                const double late = static_cast<double>(ns - m_Base.ns) * 1e-9 - expected;
                // With 480-frame buffers at 48000 frames per second, the limit is 4 * 480 / 48000
                // = 0.04 s late.
                broken = late > kBreakBuffers * m_LastFrames / line->slope;
            }
        }
        if (broken) Clear();
    }
    if (m_Count == 0) m_Base = {ns, frame};
    m_Points[m_Next] = {ns, frame};
    m_Next = (m_Next + 1) % kSpan;
    if (m_Count < kSpan) ++m_Count;
    m_LastFrames = frames;
}

std::optional<BufferTrend::Line> BufferTrend::Fit() const {
    if (m_Count < kMinPoints) return std::nullopt;
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < m_Count; ++i) {
        // Walks from oldest to newest; once the ring is full, the oldest point sits at m_Next.
        const Point& p = m_Points[(m_Next + kSpan - m_Count + i) % kSpan];
        const double x = static_cast<double>(p.ns - m_Base.ns) * 1e-9;
        const double y = static_cast<double>(p.frame - m_Base.frame);
        n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    // Zero when all the stamps are equal, which gives no slope.
    const double den = n * sxx - sx * sx;
    if (den <= 0.0) return std::nullopt;
    Line line;
    line.slope = (n * sxy - sx * sy) / den;
    line.at0 = (sy - line.slope * sx) / n;
    if (!(line.slope > 0.0) || !std::isfinite(line.at0)) return std::nullopt;
    return line;
}

std::optional<double> BufferTrend::FrameAt(int64_t ns) const {
    std::optional<Line> line = Fit();
    if (!line) return std::nullopt;
    return static_cast<double>(m_Base.frame) + line->at0 + line->slope * (static_cast<double>(ns - m_Base.ns) * 1e-9);
}

std::optional<double> BufferTrend::FramesPerSecond() const {
    std::optional<Line> line = Fit();
    if (!line) return std::nullopt;
    return line->slope;
}

}  // namespace engine
