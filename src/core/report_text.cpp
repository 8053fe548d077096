#include "core/report_text.h"

namespace zelt {
namespace {

constexpr std::wstring_view classPathOption = L"-Djava.class.path=";
constexpr char32_t replacementCharacter = 0xFFFD;

void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string toUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // wchar_t is 16 bits on Windows and 32 natively; both hold UTF-16 here.
        const char32_t c = static_cast<char32_t>(text[i]) & 0xFFFF;
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(static_cast<char32_t>(text[i + 1]) & 0xFFFF)) {
            const char32_t low = static_cast<char32_t>(text[++i]) & 0xFFFF;
            appendUtf8(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00), out);
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            appendUtf8(replacementCharacter, out);
        } else {
            appendUtf8(c, out);
        }
    }
    return out;
}

std::string reportFileText(const TextList& lines) {
    std::string text = "\xEF\xBB\xBF";
    for (const std::wstring& line : lines) text += toUtf8(line) + "\r\n";
    return text;
}

TextList vmOptionLines(const TextList& options, std::size_t listedEntries) {
    TextList lines{L"VM options handed to the VM (" + std::to_wstring(options.size()) + L"):"};
    for (const std::wstring& option : options) {
        if (option.compare(0, classPathOption.size(), classPathOption) != 0) {
            lines.push_back(L"  " + option);
            continue;
        }
        TextList entries;
        std::wstring_view rest = std::wstring_view(option).substr(classPathOption.size());
        while (!rest.empty()) {
            const std::size_t end = rest.find(L';');
            if (end != 0) entries.emplace_back(rest.substr(0, end));
            if (end == std::wstring_view::npos) break;
            rest.remove_prefix(end + 1);
        }
        std::wstring heading = L"  " + std::wstring(classPathOption) + L" (class path of " +
                               std::to_wstring(entries.size()) + (entries.size() == 1 ? L" entry" : L" entries");
        if (entries.size() > listedEntries) heading += L", the first " + std::to_wstring(listedEntries) + L" listed";
        lines.push_back(heading + L")");
        for (std::size_t i = 0; i < entries.size() && i < listedEntries; ++i) lines.push_back(L"    " + entries[i]);
    }
    return lines;
}

std::wstring durationText(std::chrono::steady_clock::duration duration) {
    const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
    const auto whole = micro / 1000;
    const auto tenth = (micro % 1000) / 100;
    return std::to_wstring(whole) + L"." + std::to_wstring(tenth) + L" ms";
}

std::wstring settingText(std::wstring_view text) { return text.empty() ? L"(none)" : std::wstring(text); }

}  // namespace zelt
