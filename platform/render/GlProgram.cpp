/*
 * Turns two GLSL sources into one linked program and feeds its uniforms. Build has to succeed
 * before Use or Set is of any use. Each Set goes through Uniform, which asks the driver for a
 * location once per name and then answers from the map. The glUniform calls write to the program
 * in use, so Use comes before Set.
 */
#include "platform/render/GlProgram.h"

#include "platform/stage/core/Log.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace Render
{

namespace
{
// Returns 0 on failure, a handle GL never gives to a real shader, so Build can test the result
// directly.
unsigned Compile(const std::string& name, GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one byte, so log.data() is still a terminated, empty string when the driver has
        // no message.
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        Stage::Log::Error("shader " + name + " does not compile: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

GlProgram::~GlProgram()
{
    if (_program) glDeleteProgram(_program);
}

bool GlProgram::Build(const std::string& name, const char* vertex, const char* fragment)
{
    const unsigned vs = Compile(name, GL_VERTEX_SHADER, vertex);
    const unsigned fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) return false;
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // The shaders are only marked here: they live on while attached and go when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        Stage::Log::Error("shader " + name + " does not link: " + log);
        return false;
    }
    return true;
}

void GlProgram::Use() const { glUseProgram(_program); }

int GlProgram::Uniform(const char* name)
{
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    const int at = glGetUniformLocation(_program, name);
    // A name the program lacks is kept as -1, which the glUniform calls silently ignore.
    _uniforms.emplace(name, at);
    return at;
}

void GlProgram::Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
void GlProgram::Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
void GlProgram::Set(const char* name, const glm::vec2& v) { glUniform2fv(Uniform(name), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* name, const glm::vec3& v) { glUniform3fv(Uniform(name), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* name, const glm::vec4& v) { glUniform4fv(Uniform(name), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* name, const glm::mat4& m)
{
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

} // namespace Render
