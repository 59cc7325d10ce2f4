#pragma once
#include <string>

#include <epoxy/gl.h>

namespace engine {

// Compiles and links a vertex + fragment shader pair. Returns 0 with the driver's log in
// `error` when either fails.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);

}  // namespace engine
