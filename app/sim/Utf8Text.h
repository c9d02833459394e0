// Text that is written on a result line must be UTF-8: a log line may carry
// any bytes (a path, a message of SQLite quoting a damaged file), and JSON
// cannot hold them. Bytes that are not part of well-formed UTF-8 are written
// as the four characters \xNN instead; everything else is kept as it is.
#pragma once

#include "platform/stage/storage/Json.h"

#include <string>
#include <string_view>

namespace Voxmire
{

bool IsUtf8(std::string_view text);
// The text with every byte that is not well-formed UTF-8 written as "\xNN".
std::string EscapeNonUtf8(std::string_view text);
// Every string and member name of the value made UTF-8 the same way.
void MakeUtf8(Stage::Json& value);

} // namespace Voxmire
