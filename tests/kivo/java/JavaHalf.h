// The Kivo tests' native half when they run through the Java half: the
// embedded JVM (started once per process, checking every JNI call) and the
// desktop's Java host in place of the C++ one.
#pragma once

#include "platform/phone/Java/EmbeddedJvm.h"
#include "platform/phone/Java/JavaNativeHost.h"

#include <string>

namespace KivoTests
{

using NativeSide = Phone::JavaNativeHost;

// Starts the process's JVM with the Java half and the tests' Java helpers.
JavaVM* PrepareNativeSide();

// What the JVM reported about JNI use since it started (checked-JNI warnings and errors).
std::string JniReports();

} // namespace KivoTests
