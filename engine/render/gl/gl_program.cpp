/*
 * Turns a pair of GLSL sources into a linked program. BuildProgram sends each stage through
 * Compile, links the two, and returns the program name, or 0 once the GL objects made so far are
 * deleted. The log of the failing step goes up as text behind the caller's name for the program. A
 * GL context must be current.
 */
#include "engine/render/gl/gl_program.h"

#include <vector>

namespace engine {

namespace {

std::string ShaderLog(GLuint shader) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // GL counts the closing NUL in the length. At least one char is kept so that a missing log
    // still reads as an empty string.
    std::vector<char> buf(size_t(len > 1 ? len : 1));
    glGetShaderInfoLog(shader, GLsizei(buf.size()), nullptr, buf.data());
    return buf.data();
}

GLuint Compile(GLenum type, const char* source, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (error) *error = ShaderLog(s);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error) {
    std::string why;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, &why);
    if (!vs) {
        if (error) *error = std::string(name) + " vertex shader: " + why;
        return 0;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, &why);
    if (!fs) {
        glDeleteShader(vs);
        if (error) *error = std::string(name) + " fragment shader: " + why;
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here. GL frees them along with the program, so
    // neither outcome below has a shader left to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(size_t(len > 1 ? len : 1));
        glGetProgramInfoLog(p, GLsizei(buf.size()), nullptr, buf.data());
        if (error) *error = std::string(name) + " link: " + buf.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace engine
