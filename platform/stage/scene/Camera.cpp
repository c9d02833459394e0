#include "platform/stage/scene/Camera.h"

#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Stage
{

// The scene is left-handed (forward +z, right +x); the view keeps right on the
// right and looks down -z of view space, so it carries a reflection.
glm::mat4 Camera::ViewMatrix() const
{
    const auto& t = GetTransform();
    const glm::vec3 eye = t.Position();
    const glm::vec3 r = t.Right(), u = t.Up(), f = t.Forward();
    glm::mat4 view(1.0f);
    for (int i = 0; i < 3; ++i)
    {
        view[i][0] = r[i];
        view[i][1] = u[i];
        view[i][2] = -f[i];
    }
    view[3][0] = -glm::dot(r, eye);
    view[3][1] = -glm::dot(u, eye);
    view[3][2] = glm::dot(f, eye);
    return view;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const
{
    return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClipPlane, farClipPlane);
}

Camera* Camera::Main(Host& host)
{
    Camera* first = nullptr;
    for (Scene* scene : {&host.Scenes().ActiveScene(), &host.Scenes().PersistentScene()})
        for (GameObject* o : scene->Objects())
            for (Camera* c : o->GetComponents<Camera>())
            {
                if (!c->IsActiveAndEnabled()) continue;
                if (o->CompareTag("MainCamera")) return c;
                if (first == nullptr) first = c;
            }
    return first;
}

} // namespace Stage
