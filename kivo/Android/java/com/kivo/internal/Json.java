// The bridge's payloads are small JSON records; the desktop JVM has no JSON
// library and a phone's org.json is not everywhere alike, so the Java half
// reads and writes them itself. Objects keep their members in order.
package com.kivo.internal;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

public final class Json {
    private Json() {}

    /** Text that is not JSON. */
    public static final class ParseException extends Exception {
        private static final long serialVersionUID = 1L;

        ParseException(String message, int at) {
            super(message + " at " + at);
        }
    }

    /**
     * Reads one JSON value: a Map (object, members in order), a List, a String,
     * a Double or Long, a Boolean, or null.
     */
    public static Object parse(String text) throws ParseException {
        Reader reader = new Reader(text);
        reader.space();
        Object value = reader.value(0);
        reader.space();
        if (reader.at != text.length()) throw new ParseException("text after the value", reader.at);
        return value;
    }

    /** The object the text holds, or null when it is not a JSON object. */
    @SuppressWarnings("unchecked")
    public static Map<String, Object> object(String text) {
        try {
            Object value = parse(text);
            return value instanceof Map ? (Map<String, Object>) value : null;
        } catch (ParseException e) {
            return null;
        }
    }

    /** A string member, or null when it is missing or not a string. */
    public static String string(Map<String, Object> object, String name) {
        Object v = object.get(name);
        return v instanceof String ? (String) v : null;
    }

    /**
     * A number member truncated toward zero to an int; 0 when missing. A member
     * that is not a number, or out of the int range, is refused.
     */
    public static int integer(Map<String, Object> object, String name) {
        Object v = object.get(name);
        if (v == null) return 0;
        if (!(v instanceof Number)) throw new IllegalArgumentException("\"" + name + "\" is not a number");
        double d = ((Number) v).doubleValue();
        if (!(d > Integer.MIN_VALUE - 1.0 && d < Integer.MAX_VALUE + 1.0))
            throw new IllegalArgumentException("\"" + name + "\" is out of range");
        return (int) d;
    }

    /** A number member; 0 when missing, refused when it is not a number. */
    public static double number(Map<String, Object> object, String name) {
        Object v = object.get(name);
        if (v == null) return 0;
        if (!(v instanceof Number)) throw new IllegalArgumentException("\"" + name + "\" is not a number");
        return ((Number) v).doubleValue();
    }

    /** A boolean member; false when missing, refused when it is not a boolean. */
    public static boolean bool(Map<String, Object> object, String name) {
        Object v = object.get(name);
        if (v == null) return false;
        if (!(v instanceof Boolean)) throw new IllegalArgumentException("\"" + name + "\" is not a boolean");
        return (Boolean) v;
    }

    /** The text as a JSON string, quotes included. */
    public static String quote(String text) {
        StringBuilder out = new StringBuilder(text.length() + 2);
        out.append('"');
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            switch (c) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\t': out.append("\\t"); break;
                case '\b': out.append("\\b"); break;
                case '\f': out.append("\\f"); break;
                default:
                    if (c < 0x20) out.append(String.format("\\u%04x", (int) c));
                    else out.append(c);
            }
        }
        return out.append('"').toString();
    }

    /** Writes a record from name/value pairs, in the order given (values: String, Number, Boolean). */
    public static String record(Object... pairs) {
        StringBuilder out = new StringBuilder("{");
        for (int i = 0; i + 1 < pairs.length; i += 2) {
            if (i > 0) out.append(',');
            out.append(quote((String) pairs[i])).append(':');
            Object v = pairs[i + 1];
            if (v instanceof String) out.append(quote((String) v));
            else out.append(v);
        }
        return out.append('}').toString();
    }

    private static final class Reader {
        // Nesting beyond this is not a bridge payload; refusing it keeps the stack bounded.
        static final int MaxDepth = 64;
        final String text;
        int at = 0;

        Reader(String text) {
            this.text = text;
        }

        void space() {
            while (at < text.length()) {
                char c = text.charAt(at);
                if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
                ++at;
            }
        }

        ParseException fail(String what) {
            return new ParseException(what, at);
        }

        Object value(int depth) throws ParseException {
            if (depth > MaxDepth) throw fail("nested too deep");
            if (at >= text.length()) throw fail("a value expected");
            char c = text.charAt(at);
            switch (c) {
                case '{': return object(depth);
                case '[': return array(depth);
                case '"': return string();
                case 't': return word("true", Boolean.TRUE);
                case 'f': return word("false", Boolean.FALSE);
                case 'n': return word("null", null);
                default:
                    if (c == '-' || (c >= '0' && c <= '9')) return number();
                    throw fail("unexpected '" + c + "'");
            }
        }

        Object word(String word, Object value) throws ParseException {
            if (!text.startsWith(word, at)) throw fail("unexpected word");
            at += word.length();
            return value;
        }

        Map<String, Object> object(int depth) throws ParseException {
            Map<String, Object> members = new LinkedHashMap<>();
            ++at;
            space();
            if (at < text.length() && text.charAt(at) == '}') {
                ++at;
                return members;
            }
            for (;;) {
                space();
                if (at >= text.length() || text.charAt(at) != '"') throw fail("a member name expected");
                String name = string();
                space();
                if (at >= text.length() || text.charAt(at) != ':') throw fail("':' expected");
                ++at;
                space();
                members.put(name, value(depth + 1));
                space();
                if (at >= text.length()) throw fail("'}' expected");
                char c = text.charAt(at++);
                if (c == '}') return members;
                if (c != ',') throw fail("',' or '}' expected");
            }
        }

        List<Object> array(int depth) throws ParseException {
            List<Object> items = new ArrayList<>();
            ++at;
            space();
            if (at < text.length() && text.charAt(at) == ']') {
                ++at;
                return items;
            }
            for (;;) {
                space();
                items.add(value(depth + 1));
                space();
                if (at >= text.length()) throw fail("']' expected");
                char c = text.charAt(at++);
                if (c == ']') return items;
                if (c != ',') throw fail("',' or ']' expected");
            }
        }

        String string() throws ParseException {
            StringBuilder out = new StringBuilder();
            ++at;
            for (;;) {
                if (at >= text.length()) throw fail("unterminated string");
                char c = text.charAt(at++);
                if (c == '"') return out.toString();
                if (c < 0x20) throw fail("control character in string");
                if (c != '\\') {
                    out.append(c);
                    continue;
                }
                if (at >= text.length()) throw fail("unterminated escape");
                char e = text.charAt(at++);
                switch (e) {
                    case '"': out.append('"'); break;
                    case '\\': out.append('\\'); break;
                    case '/': out.append('/'); break;
                    case 'b': out.append('\b'); break;
                    case 'f': out.append('\f'); break;
                    case 'n': out.append('\n'); break;
                    case 'r': out.append('\r'); break;
                    case 't': out.append('\t'); break;
                    case 'u':
                        if (at + 4 > text.length()) throw fail("short \\u escape");
                        try {
                            out.append((char) Integer.parseInt(text.substring(at, at + 4), 16));
                        } catch (NumberFormatException x) {
                            throw fail("bad \\u escape");
                        }
                        at += 4;
                        break;
                    default: throw fail("bad escape");
                }
            }
        }

        Object number() throws ParseException {
            int start = at;
            if (text.charAt(at) == '-') ++at;
            boolean whole = true;
            while (at < text.length()) {
                char c = text.charAt(at);
                if (c >= '0' && c <= '9') {
                    ++at;
                } else if (c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') {
                    whole = false;
                    ++at;
                } else {
                    break;
                }
            }
            String digits = text.substring(start, at);
            try {
                if (whole) return Long.parseLong(digits);
            } catch (NumberFormatException x) {
                // Too long for a long: read as a double below.
            }
            try {
                return Double.parseDouble(digits);
            } catch (NumberFormatException x) {
                throw fail("bad number");
            }
        }
    }
}
