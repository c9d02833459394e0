// Where each popup class's template lives: a fixed map from class name to the
// resource path its template is registered under (Stage::Templates).
#pragma once

#include <map>
#include <string>

namespace Voxmire::UI
{

struct MyPrefabPath
{
    // Class name -> template path. A class missing here is a fault of the game (at() throws).
    static const std::map<std::string, std::string>& dictionary();
};

} // namespace Voxmire::UI
