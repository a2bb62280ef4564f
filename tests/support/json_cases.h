#pragma once
// Small JSON texts of our own, of the kinds a conformance corpus holds, for the tests that must
// run without the outside corpus. UTF-8, as files hold them.
#include <string>
#include <vector>

namespace testsupport {

// Standard JSON whose top level is a container (a character file is one), which the engine's
// strict parser accepts and a load and a save keep as the same data.
inline const std::vector<std::string> kValidJsonTexts = {
    "[]",
    "{}",
    "[[]   ]",
    " [1] ",
    "\t\r\n[\t1 ,\r\n 2 ]\n",
    "{\"a\":\"b\"}",
    "{\"\":0}",
    "{\"a\":null,\"b\":true,\"c\":false}",
    "[-0,-1,1.5,0.0,1E+2,1e-2,-123.456e+7]",
    "[123456789012345678901234567890]",
    "[\"\\u0041\\u00e9\\u4E2D\"]",
    "[\"\\uD834\\uDD1E\"]",
    "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]",
    "[\"a/b\"]",
    "[\"\xE4\xB8\xAD\xE6\x96\x87\", \"caf\xC3\xA9\"]",
    "{\"\xE7\xAD\x89\xE7\xBA\xA7\":12}",
    "[1,[2,[3,[4,[]]]]]",
    "{\"a\":[{\"b\":{\"c\":[1,2,{}]}}],\"d\":{\"e\":[]}}",
    "[\"\"]",
    "[{\"a\":1},{\"a\":2}]",
};

// Texts a strict parser refuses: what the engine does with them differs by mode, but never by
// how the text is fed.
inline const std::vector<std::string> kInvalidJsonTexts = {
    "[1,]",           "{\"a\":1,}",      "[",              "{\"a\"}",       "{\"a\":}",
    "[01]",           "[1.]",            "[.5]",           "[\"a\\qb\"]",   "[\"\\u00\"]",
    "[tru]",          "[1 2]",           "{\"a\" 1}",      "[1]x",          "]",
    "\"abc\"",        "{'a':1}",         "[NaN]",          "[\"a\tb\"]",    "[-]",
    "[1e]",           "{\"a\":1}}",      "[\xFF]",         "[\"\xED\xA0\x80\"]", "[\"abc",
    "{\"a\":[1,{\"b\":", "[1e5]",        "\xEF\xBB\xBF[1]", "",              "   ",
};

}  // namespace testsupport
