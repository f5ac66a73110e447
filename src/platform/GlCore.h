#pragma once
// Small owning wrappers over OpenGL objects for the renderer's own files (GL names are plain
// unsigned ints here so this header needs no GL header). Everything needs a current context.

#include <string>
#include <utility>

namespace platform::gl {

// Whether a GL_RENDERER string names a rasterizer that runs on the processor (Mesa's llvmpipe,
// softpipe and swrast, and the like), where every sample and every shaded pixel costs CPU time.
bool IsSoftwareRenderer(const std::string& rendererName);

// A linked shader program, or none with the compiler's message in error. `defines` (lines of
// "#define NAME VALUE") go before both sources, for the variants of one shader.
class Program {
public:
    Program() = default;
    static Program Build(const char* name, const char* vertexSource, const char* fragmentSource,
                         std::string* error, const std::string& defines = {});
    ~Program();
    Program(Program&& other) noexcept : _id(std::exchange(other._id, 0)) {}
    Program& operator=(Program&& other) noexcept {
        std::swap(_id, other._id);
        return *this;
    }

    bool Valid() const { return _id != 0; }
    unsigned Id() const { return _id; }
    void Use() const;
    int Uniform(const char* name) const;

private:
    unsigned _id = 0;
};

// A buffer, vertex array or texture name that is deleted with its owner.
class Buffer {
public:
    Buffer();
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    unsigned Id() const { return _id; }

private:
    unsigned _id = 0;
};

class VertexArray {
public:
    VertexArray();
    ~VertexArray();
    VertexArray(const VertexArray&) = delete;
    VertexArray& operator=(const VertexArray&) = delete;
    unsigned Id() const { return _id; }
    void Bind() const;

private:
    unsigned _id = 0;
};

class Texture {
public:
    Texture();
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    unsigned Id() const { return _id; }

private:
    unsigned _id = 0;
};

class Renderbuffer {
public:
    Renderbuffer();
    ~Renderbuffer();
    Renderbuffer(const Renderbuffer&) = delete;
    Renderbuffer& operator=(const Renderbuffer&) = delete;
    unsigned Id() const { return _id; }

private:
    unsigned _id = 0;
};

class Framebuffer {
public:
    Framebuffer();
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;
    unsigned Id() const { return _id; }

private:
    unsigned _id = 0;
};

}  // namespace platform::gl
