#include "base/plain/lists.h"

#include <gtest/gtest.h>

#include <string>

namespace zelt {
namespace {

struct SplitCase {
    std::wstring text;
    std::wstring separator;
    TextList pieces;
};

TEST(SplitList, EmptyPiecesCountExceptAfterTheLastSeparator) {
    const SplitCase cases[] = {
        {L"", L";", {}},
        {L"a", L";", {L"a"}},
        {L"a;b", L";", {L"a", L"b"}},
        {L"a;;b", L";", {L"a", L"", L"b"}},
        {L";a", L";", {L"", L"a"}},
        {L"a;", L";", {L"a"}},
        {L"a;;", L";", {L"a", L""}},
        {L";", L";", {L""}},
        {L";;", L";", {L"", L""}},
        {L" a ; b ", L";", {L" a ", L" b "}},
        {L"lib\\a.jar;;lib\\b.jar", std::wstring(classPathSeparator), {L"lib\\a.jar", L"", L"lib\\b.jar"}},
        // A separator of several characters, as for the lines of a text.
        {L"[s]\r\nk=v\r\n", L"\r\n", {L"[s]", L"k=v"}},
        {L"a\r\n\r\nb", L"\r\n", {L"a", L"", L"b"}},
        {L"a\rb\n", L"\r\n", {L"a\rb\n"}},
        {L"\r\n", L"\r\n", {L""}},
        {L"Logs\\App\\out.log", L"\\", {L"Logs", L"App", L"out.log"}},
        // Nothing to cut at: the whole text is one entry.
        {L"a;b", L"", {L"a;b"}},
    };
    for (const SplitCase& c : cases) {
        TextList list{L"left over"};
        splitList(c.text, c.separator, list);
        EXPECT_EQ(list, c.pieces) << "text \"" << c.text << "\" separator \"" << c.separator << "\"";
    }
}


}  // namespace
}  // namespace zelt
