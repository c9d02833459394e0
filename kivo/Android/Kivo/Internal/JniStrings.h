// Text between the library (UTF-8) and Java, without loss. JNI's byte strings
// are "modified UTF-8": U+0000 is written as C0 80, and a character outside
// the basic plane as its UTF-16 surrogate pair, each half a three-byte
// sequence. Standard UTF-8 is converted to and from that form here; bytes
// that are not UTF-8 become U+FFFD (a JVM aborts on malformed modified UTF-8),
// and so does a lone surrogate from Java (UTF-8 cannot hold one).
#pragma once

#include "kivo/Android/Kivo/Internal/Jni.h"

#include <string>
#include <string_view>

namespace Kivo::Internal::Jni
{

std::string ToModifiedUtf8(std::string_view utf8);
std::string FromModifiedUtf8(std::string_view modified);

// A new Java string (a local reference) holding the UTF-8 text.
Local<jstring> NewString(JNIEnv* env, std::string_view utf8);
// The Java string's text as UTF-8 ("" for null). Makes no local reference.
std::string ToUtf8(JNIEnv* env, jstring text);

} // namespace Kivo::Internal::Jni
