#include "platform/GlCore.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include <epoxy/gl.h>

namespace platform::gl {

namespace {

GLuint Compile(GLenum kind, const char* source, const char* name, const std::string& defines,
               std::string* error) {
    const GLuint shader = glCreateShader(kind);
    const char* sources[] = {"#version 330 core\n", defines.c_str(), source};
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        if (error) {
            *error = std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                     " shader: " + log.data();
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool IsSoftwareRenderer(const std::string& rendererName) {
    std::string lower = rendererName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"}) {
        if (lower.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

Program Program::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                       std::string* error, const std::string& defines) {
    Program program;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, defines, error);
    if (!vs) {
        return program;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, defines, error);
    if (!fs) {
        glDeleteShader(vs);
        return program;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        if (error) {
            *error = std::string(name) + " program: " + log;
        }
        glDeleteProgram(id);
        return program;
    }
    program._id = id;
    return program;
}

Program::~Program() {
    if (_id) {
        glDeleteProgram(_id);
    }
}

void Program::Use() const {
    glUseProgram(_id);
}

int Program::Uniform(const char* name) const {
    return glGetUniformLocation(_id, name);
}

Buffer::Buffer() {
    glGenBuffers(1, &_id);
}
Buffer::~Buffer() {
    glDeleteBuffers(1, &_id);
}

VertexArray::VertexArray() {
    glGenVertexArrays(1, &_id);
}
VertexArray::~VertexArray() {
    glDeleteVertexArrays(1, &_id);
}
void VertexArray::Bind() const {
    glBindVertexArray(_id);
}

Texture::Texture() {
    glGenTextures(1, &_id);
}
Texture::~Texture() {
    glDeleteTextures(1, &_id);
}

Renderbuffer::Renderbuffer() {
    glGenRenderbuffers(1, &_id);
}
Renderbuffer::~Renderbuffer() {
    glDeleteRenderbuffers(1, &_id);
}

Framebuffer::Framebuffer() {
    glGenFramebuffers(1, &_id);
}
Framebuffer::~Framebuffer() {
    glDeleteFramebuffers(1, &_id);
}

}  // namespace platform::gl
