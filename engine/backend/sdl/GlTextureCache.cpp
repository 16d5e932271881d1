/*
 * Keeps the GL side of engine textures, render targets and the glyph atlas, made on demand.
 * Entries are keyed by address but hold only weak pointers, so the cache does not keep a texture
 * alive, and an address reused by a new object is told apart from the old one. Lookups create or
 * replace entries, and the end-of-frame pass frees those whose owner is gone. Each call that
 * creates or deletes GL objects needs a current context.
 */
#include "engine/backend/sdl/GlTextureCache.h"

#include <epoxy/gl.h>

#include "engine/backend/sdl/GlRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {
namespace {

// Leaves the new texture bound to the active unit, and callers rely on that for the image and
// parameter calls that follow. The linear minifying filter matters: GL's default expects mipmaps,
// and without them the texture would be incomplete.
unsigned NewTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

// Pixels arrive top row first; GL's first row is the bottom one, where v = 0 is.
void UploadRgba(int w, int h, const uint8_t* top) {
    std::vector<uint8_t> flipped(static_cast<size_t>(w) * h * 4);
    size_t row = static_cast<size_t>(w) * 4;
    // With three rows, output row 0 takes input row 2, row 1 stays, and row 2 takes input row 0.
    for (int y = 0; y < h; ++y) std::copy_n(top + row * (h - 1 - y), row, flipped.data() + row * y);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
}

}  // namespace

GlTextureCache::~GlTextureCache() { Clear(); }

// Also resets the names to 0, so the cache can be used again afterwards and a second call deletes
// nothing twice.
void GlTextureCache::Clear() {
    for (auto& [k, e] : m_Textures) glDeleteTextures(1, &e.id);
    m_Textures.clear();
    for (auto& [k, t] : m_Targets) Free(t);
    m_Targets.clear();
    if (m_White) glDeleteTextures(1, &m_White);
    if (m_Atlas) glDeleteTextures(1, &m_Atlas);
    m_White = m_Atlas = 0;
    m_AtlasOf = nullptr;
}

// A single white texel with repeat wrapping reads white at any coordinate, so a shader that
// multiplies by it keeps its colour.
unsigned GlTextureCache::White() {
    if (!m_White) {
        m_White = NewTexture();
        const uint8_t px[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    }
    return m_White;
}

// Resetting the entry clears its names, size and weak pointer, so freeing it again does no harm.
// The map entry itself stays until the caller erases it.
void GlTextureCache::Free(TargetEntry& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = TargetEntry{};
}

unsigned GlTextureCache::Target(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return 0;
    TargetEntry& t = m_Targets[texture.get()];
    // The stored framebuffer is reused only for the same living object at the same size; a
    // matching address alone is not enough.
    if (t.framebuffer && t.texture.lock() == texture && t.width == texture->Width() && t.height == texture->Height())
        return t.framebuffer;
    Free(t);
    t.texture = texture;
    t.width = texture->Width();
    t.height = texture->Height();
    t.color = NewTexture();
    // NewTexture sets repeat. Clamping keeps linear filtering at one edge from mixing in pixels of
    // the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null reserves the storage without filling it; its contents are undefined until a camera
    // clears or draws.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    // Without a depth attachment the depth test passes everything, so items then cover each other
    // in drawing order.
    if (texture->DepthBits() > 0) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The caller gets the screen's framebuffer back and has to bind the returned one itself.
    glBindFramebuffer(GL_FRAMEBUFFER, GlScreenFramebuffer());
    if (!complete) {
        Log::Error("Render texture " + texture->Name() + ": the driver refuses its framebuffer");
        Free(t);
        t.texture = texture;  // not tried again while it lives
        t.width = texture->Width();
        t.height = texture->Height();
        return 0;
    }
    texture->Create();
    return t.framebuffer;
}

unsigned GlTextureCache::Get(const std::shared_ptr<const Texture>& texture) {
    // A render texture shows what its camera drew.
    if (auto it = m_Targets.find(texture.get()); texture && it != m_Targets.end() && it->second.texture.lock() == texture)
        return it->second.color ? it->second.color : White();
    // Four bytes are needed for each pixel, so 64 by 32 takes at least 8192. The check keeps the
    // upload from reading past the end of a shorter buffer.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0 ||
        texture->Pixels().size() < static_cast<size_t>(texture->Width()) * texture->Height() * 4)
        return White();
    auto it = m_Textures.find(texture.get());
    // The same address with a dead owner is a new texture.
    if (it != m_Textures.end() && it->second.texture.lock() == texture) return it->second.id;
    // Reached when the entry's owner has died; its GL name is deleted here because the assignment
    // below overwrites it.
    if (it != m_Textures.end()) glDeleteTextures(1, &it->second.id);
    unsigned id = NewTexture();
    UploadRgba(texture->Width(), texture->Height(), texture->Pixels().data());
    m_Textures[texture.get()] = Entry{texture, id};
    return id;
}

unsigned GlTextureCache::Atlas(GlyphAtlas& atlas) {
    bool fresh = !m_Atlas;
    if (fresh) {
        m_Atlas = NewTexture();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The texture has only a red channel. The swizzle makes a sample read as (1, 1, 1,
        // coverage), so a text colour can simply be multiplied by it.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    const GlyphAtlas::DirtyRows dirty = atlas.TakeDirtyRows();
    // A new GL texture, another atlas or a changed size makes the old contents useless, so in
    // these cases everything is uploaded whatever the dirty rows say.
    const bool whole = fresh || dirty.whole || m_AtlasOf != &atlas || m_AtlasW != atlas.Width() || m_AtlasH != atlas.Height();
    // The bottom row is exclusive: top 10 and bottom 14 upload four rows, starting 10 * width
    // bytes in. Equal values mean that nothing changed.
    if (!whole && dirty.bottom <= dirty.top) return m_Atlas;
    glBindTexture(GL_TEXTURE_2D, m_Atlas);
    // Rows are one byte per pixel. With GL's default alignment of 4, a row 510 wide would be read
    // as 512 and the picture would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows as stored: the atlas's v runs down its rows, and so do these.
    if (whole) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.Alpha().data());
        m_AtlasOf = &atlas;
        m_AtlasW = atlas.Width();
        m_AtlasH = atlas.Height();
    } else {
        // Only the rows new glyphs were drawn into: a language's few hundred glyphs, not the whole atlas.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirty.top, atlas.Width(), dirty.bottom - dirty.top, GL_RED,
                        GL_UNSIGNED_BYTE, atlas.Alpha().data() + static_cast<size_t>(dirty.top) * atlas.Width());
    }
    return m_Atlas;
}

// Frees only entries whose last owner has gone. Erasing returns the next iterator, so the loop
// steps forward only when it keeps an entry.
void GlTextureCache::EndFrame() {
    for (auto it = m_Targets.begin(); it != m_Targets.end();) {
        if (it->second.texture.expired()) {
            Free(it->second);
            it = m_Targets.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_Textures.begin(); it != m_Textures.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = m_Textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
