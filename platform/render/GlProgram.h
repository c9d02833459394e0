// A linked GLSL program with its uniforms looked up by name once.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>

namespace Render
{

class GlProgram
{
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the driver's message and returns false.
    bool Build(const std::string& name, const char* vertex, const char* fragment);
    void Use() const;
    int Uniform(const char* name);
    void Set(const char* name, float v);
    void Set(const char* name, int v);
    void Set(const char* name, const glm::vec2& v);
    void Set(const char* name, const glm::vec3& v);
    void Set(const char* name, const glm::vec4& v);
    void Set(const char* name, const glm::mat4& m);

private:
    unsigned _program = 0;
    std::map<std::string, int> _uniforms;
};

} // namespace Render
