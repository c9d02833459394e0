/*
 * Converts text both ways between standard UTF-8 and the modified UTF-8 that JNI uses.
 * ToModifiedUtf8 decodes whole code points and splits those above U+FFFF into two surrogates;
 * FromModifiedUtf8 reads UTF-16 units and joins the pairs again. NewString and ToUtf8 put these
 * two around the JNI calls. The Read functions need an index inside the text and move it forward
 * by at least one byte on every path, which is what ends the conversion loops.
 */
#include "kivo/Android/Kivo/Internal/JniStrings.h"

#include <cstdint>

namespace Kivo::Internal::Jni
{
namespace
{
constexpr char32_t Replacement = 0xFFFD;

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Appends a code point below U+10000 as one to three bytes (U+0000 as C0 80 when modified).
void AppendBmp(std::string& out, char32_t c, bool modified)
{
    // The two-byte form keeps zero bytes out of modified text, so a reader that stops at the first
    // NUL still gets all of it.
    if (c == 0 && modified)
    {
        out += '\xC0';
        out += '\x80';
    }
    else if (c < 0x80)
    {
        out += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x10000)
    {
        AppendBmp(out, c, false);
        return;
    }
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

// Reads one standard UTF-8 sequence at i (advancing it); malformed input, an
// overlong form, a surrogate or a value past U+10FFFF reads as U+FFFD.
char32_t ReadUtf8(std::string_view s, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80)
    {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t c = 0;
    // The smallest code point that needs this many bytes. C0 80 decodes to 0, which is below 0x80,
    // so as standard UTF-8 it is overlong and reads as U+FFFD.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0)
        length = 2, c = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, c = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, c = lead & 0x07, minimum = 0x10000;
    else
    {
        ++i;
        return Replacement;
    }
    std::size_t j = i + 1;
    for (int k = 1; k < length; ++k, ++j)
    {
        // The byte that breaks the sequence is not consumed but read again as a new lead: E2 82 41
        // gives one U+FFFD and then "A".
        if (j >= s.size() || !Continuation(static_cast<unsigned char>(s[j])))
        {
            // The malformed part ends before the byte that does not continue it.
            i = j;
            return Replacement;
        }
        c = (c << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
    }
    i = j;
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return Replacement;
    return c;
}

// Reads one modified UTF-8 unit at i (advancing it): a UTF-16 code unit, as the JVM writes them.
char32_t ReadModifiedUnit(std::string_view s, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80)
    {
        ++i;
        return lead;
    }
    // Past the end this gives 0, which is no continuation byte, so a sequence cut short fails the
    // tests below without reading outside the text.
    const auto at = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0; };
    if ((lead & 0xE0) == 0xC0 && Continuation(at(i + 1)))
    {
        const char32_t c = ((lead & 0x1F) << 6) | (at(i + 1) & 0x3F);
        i += 2;
        return c;
    }
    if ((lead & 0xF0) == 0xE0 && Continuation(at(i + 1)) && Continuation(at(i + 2)))
    {
        const char32_t c = ((lead & 0x0F) << 12) | ((at(i + 1) & 0x3F) << 6) | (at(i + 2) & 0x3F);
        i += 3;
        return c;
    }
    // Only the lead is skipped, so stray continuation bytes after it are replaced one by one: E2
    // 82 41 gives two U+FFFD and then "A", unlike in ReadUtf8.
    ++i;
    return Replacement;
}

bool IsHigh(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
} // namespace

std::string ToModifiedUtf8(std::string_view utf8)
{
    // Most payloads are ASCII without a NUL, which is already modified UTF-8.
    bool plain = true;
    for (const char ch : utf8)
        if (ch == '\0' || static_cast<unsigned char>(ch) >= 0x80)
        {
            plain = false;
            break;
        }
    if (plain) return std::string(utf8);

    std::string out;
    out.reserve(utf8.size() + 8);
    for (std::size_t i = 0; i < utf8.size();)
    {
        const char32_t c = ReadUtf8(utf8, i);
        if (c < 0x10000)
        {
            AppendBmp(out, c, true);
            continue;
        }
        // U+1F600 leaves v = 0xF600; its upper ten bits give D83D and its lower ten DE00, six
        // bytes in all.
        const char32_t v = c - 0x10000;
        AppendBmp(out, 0xD800 + (v >> 10), true);
        AppendBmp(out, 0xDC00 + (v & 0x3FF), true);
    }
    return out;
}

std::string FromModifiedUtf8(std::string_view modified)
{
    // A zero byte needs no test here, since it means U+0000 in both forms; C0 80 has high bytes
    // and so takes the slow path.
    bool plain = true;
    for (const char ch : modified)
        if (static_cast<unsigned char>(ch) >= 0x80)
        {
            plain = false;
            break;
        }
    if (plain) return std::string(modified);

    std::string out;
    out.reserve(modified.size());
    for (std::size_t i = 0; i < modified.size();)
    {
        char32_t c = ReadModifiedUnit(modified, i);
        if (IsHigh(c))
        {
            // Looks ahead with a separate index. If the next unit is no low surrogate, i stays
            // behind the high one and that unit is read again in its own right, so D83D followed
            // by "A" gives U+FFFD and "A".
            std::size_t next = i;
            const char32_t low = next < modified.size() ? ReadModifiedUnit(modified, next) : 0;
            if (IsLow(low))
            {
                i = next;
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
            c = Replacement;
        }
        else if (IsLow(c))
        {
            c = Replacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

Local<jstring> NewString(JNIEnv* env, std::string_view utf8)
{
    const auto modified = ToModifiedUtf8(utf8);
    // NewStringUTF takes no length and stops at the first zero byte, so the conversion is needed
    // even for text whose only special character is U+0000.
    Local<jstring> text(env, env->NewStringUTF(modified.c_str()));
    Check(env, "kivo: a Java string");
    return text;
}

std::string ToUtf8(JNIEnv* env, jstring text)
{
    if (text == nullptr) return "";
    // The region call below takes its range in UTF-16 units but writes bytes, so both lengths are
    // needed: "é" is one unit and two bytes.
    const jsize units = env->GetStringLength(text);
    const jsize bytes = env->GetStringUTFLength(text);
    // GetStringUTFRegion writes a terminating NUL after the bytes.
    std::string modified(static_cast<std::size_t>(bytes) + 1, '\0');
    env->GetStringUTFRegion(text, 0, units, modified.data());
    // Drops the extra place for the NUL, which would otherwise become a character of the result.
    modified.resize(static_cast<std::size_t>(bytes));
    return FromModifiedUtf8(modified);
}

} // namespace Kivo::Internal::Jni
