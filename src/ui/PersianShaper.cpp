// Contextual forms, lam-alef ligatures and right-to-left order for Persian lines.
#include "ui/PersianShaper.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/core/Log.h"
#include "ui/Utf8.h"

namespace {

// The presentation forms of each letter, taken from whichever block holds them: the letters Persian adds to
// Arabic (پ چ ژ گ ک ی and more) have theirs only in Presentation Forms-A (U+FB50..), the others in
// Forms-B (U+FE70..). 0 = the letter has no such form. Built from the decompositions of the Unicode data.
struct LetterForms {
    char32_t letter, isolated, final, initial, medial;
};

constexpr std::array<LetterForms, 76> kForms{{
    {0x0621, 0xFE80, 0x0000, 0x0000, 0x0000},  // hamza
    {0x0622, 0xFE81, 0xFE82, 0x0000, 0x0000},  // alef with madda
    {0x0623, 0xFE83, 0xFE84, 0x0000, 0x0000},  // alef with hamza above
    {0x0624, 0xFE85, 0xFE86, 0x0000, 0x0000},  // waw with hamza above
    {0x0625, 0xFE87, 0xFE88, 0x0000, 0x0000},  // alef with hamza below
    {0x0626, 0xFE89, 0xFE8A, 0xFE8B, 0xFE8C},  // yeh with hamza above
    {0x0627, 0xFE8D, 0xFE8E, 0x0000, 0x0000},  // alef
    {0x0628, 0xFE8F, 0xFE90, 0xFE91, 0xFE92},  // beh
    {0x0629, 0xFE93, 0xFE94, 0x0000, 0x0000},  // teh marbuta
    {0x062A, 0xFE95, 0xFE96, 0xFE97, 0xFE98},  // teh
    {0x062B, 0xFE99, 0xFE9A, 0xFE9B, 0xFE9C},  // theh
    {0x062C, 0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0},  // jeem
    {0x062D, 0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4},  // hah
    {0x062E, 0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8},  // khah
    {0x062F, 0xFEA9, 0xFEAA, 0x0000, 0x0000},  // dal
    {0x0630, 0xFEAB, 0xFEAC, 0x0000, 0x0000},  // thal
    {0x0631, 0xFEAD, 0xFEAE, 0x0000, 0x0000},  // reh
    {0x0632, 0xFEAF, 0xFEB0, 0x0000, 0x0000},  // zain
    {0x0633, 0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4},  // seen
    {0x0634, 0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8},  // sheen
    {0x0635, 0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC},  // sad
    {0x0636, 0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0},  // dad
    {0x0637, 0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4},  // tah
    {0x0638, 0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8},  // zah
    {0x0639, 0xFEC9, 0xFECA, 0xFECB, 0xFECC},  // ain
    {0x063A, 0xFECD, 0xFECE, 0xFECF, 0xFED0},  // ghain
    {0x0641, 0xFED1, 0xFED2, 0xFED3, 0xFED4},  // feh
    {0x0642, 0xFED5, 0xFED6, 0xFED7, 0xFED8},  // qaf
    {0x0643, 0xFED9, 0xFEDA, 0xFEDB, 0xFEDC},  // Arabic kaf
    {0x0644, 0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0},  // lam
    {0x0645, 0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4},  // meem
    {0x0646, 0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8},  // noon
    {0x0647, 0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC},  // heh
    {0x0648, 0xFEED, 0xFEEE, 0x0000, 0x0000},  // waw
    {0x0649, 0xFEEF, 0xFEF0, 0xFBE8, 0xFBE9},  // alef maksura
    {0x064A, 0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4},  // Arabic yeh
    {0x0671, 0xFB50, 0xFB51, 0x0000, 0x0000},  // alef wasla
    {0x0677, 0xFBDD, 0x0000, 0x0000, 0x0000},  // u with hamza above
    {0x0679, 0xFB66, 0xFB67, 0xFB68, 0xFB69},  // tteh
    {0x067A, 0xFB5E, 0xFB5F, 0xFB60, 0xFB61},  // tteheh
    {0x067B, 0xFB52, 0xFB53, 0xFB54, 0xFB55},  // beeh
    {0x067E, 0xFB56, 0xFB57, 0xFB58, 0xFB59},  // peh پ
    {0x067F, 0xFB62, 0xFB63, 0xFB64, 0xFB65},  // teheh
    {0x0680, 0xFB5A, 0xFB5B, 0xFB5C, 0xFB5D},  // beheh
    {0x0683, 0xFB76, 0xFB77, 0xFB78, 0xFB79},  // nyeh
    {0x0684, 0xFB72, 0xFB73, 0xFB74, 0xFB75},  // dyeh
    {0x0686, 0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D},  // tcheh چ
    {0x0687, 0xFB7E, 0xFB7F, 0xFB80, 0xFB81},  // tcheheh
    {0x0688, 0xFB88, 0xFB89, 0x0000, 0x0000},  // ddal
    {0x068C, 0xFB84, 0xFB85, 0x0000, 0x0000},  // dahal
    {0x068D, 0xFB82, 0xFB83, 0x0000, 0x0000},  // ddahal
    {0x068E, 0xFB86, 0xFB87, 0x0000, 0x0000},  // dul
    {0x0691, 0xFB8C, 0xFB8D, 0x0000, 0x0000},  // rreh
    {0x0698, 0xFB8A, 0xFB8B, 0x0000, 0x0000},  // jeh ژ
    {0x06A4, 0xFB6A, 0xFB6B, 0xFB6C, 0xFB6D},  // veh
    {0x06A6, 0xFB6E, 0xFB6F, 0xFB70, 0xFB71},  // peheh
    {0x06A9, 0xFB8E, 0xFB8F, 0xFB90, 0xFB91},  // keheh ک
    {0x06AD, 0xFBD3, 0xFBD4, 0xFBD5, 0xFBD6},  // ng
    {0x06AF, 0xFB92, 0xFB93, 0xFB94, 0xFB95},  // gaf گ
    {0x06B1, 0xFB9A, 0xFB9B, 0xFB9C, 0xFB9D},  // ngoeh
    {0x06B3, 0xFB96, 0xFB97, 0xFB98, 0xFB99},  // gueh
    {0x06BA, 0xFB9E, 0xFB9F, 0x0000, 0x0000},  // noon ghunna
    {0x06BB, 0xFBA0, 0xFBA1, 0xFBA2, 0xFBA3},  // rnoon
    {0x06BE, 0xFBAA, 0xFBAB, 0xFBAC, 0xFBAD},  // heh doachashmee
    {0x06C0, 0xFBA4, 0xFBA5, 0x0000, 0x0000},  // heh with yeh above ۀ
    {0x06C1, 0xFBA6, 0xFBA7, 0xFBA8, 0xFBA9},  // heh goal
    {0x06C5, 0xFBE0, 0xFBE1, 0x0000, 0x0000},  // kirghiz oe
    {0x06C6, 0xFBD9, 0xFBDA, 0x0000, 0x0000},  // oe
    {0x06C7, 0xFBD7, 0xFBD8, 0x0000, 0x0000},  // u
    {0x06C8, 0xFBDB, 0xFBDC, 0x0000, 0x0000},  // yu
    {0x06C9, 0xFBE2, 0xFBE3, 0x0000, 0x0000},  // kirghiz yu
    {0x06CB, 0xFBDE, 0xFBDF, 0x0000, 0x0000},  // ve
    {0x06CC, 0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF},  // Farsi yeh ی
    {0x06D0, 0xFBE4, 0xFBE5, 0xFBE6, 0xFBE7},  // e
    {0x06D2, 0xFBAE, 0xFBAF, 0x0000, 0x0000},  // yeh barree
    {0x06D3, 0xFBB0, 0xFBB1, 0x0000, 0x0000},  // yeh barree with hamza above
}};

constexpr char32_t kLam = 0x0644;
constexpr char32_t kTatweel = 0x0640;
constexpr char32_t kZwnj = 0x200C;
constexpr char32_t kZwj = 0x200D;

// How a character takes part in joining (the joining types of the Unicode data).
enum class Joining { None, Right, Dual, Causing, Transparent };

const LetterForms* formsOf(char32_t c) {
    auto it = std::lower_bound(kForms.begin(), kForms.end(), c,
                               [](const LetterForms& f, char32_t v) { return f.letter < v; });
    return it != kForms.end() && it->letter == c ? &*it : nullptr;
}

bool isTransparentMark(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 ||
           (c >= 0x06EA && c <= 0x06ED);
}

Joining joiningOf(char32_t c) {
    if (c == kTatweel || c == kZwj)
        return Joining::Causing;
    if (isTransparentMark(c))
        return Joining::Transparent;
    const LetterForms* f = formsOf(c);
    if (f == nullptr)
        return Joining::None;
    if (f->initial != 0 || f->medial != 0)
        return Joining::Dual;
    if (f->final != 0)
        return Joining::Right;
    return Joining::None;
}

bool joinsToNext(Joining j) {
    return j == Joining::Dual || j == Joining::Causing;
}
bool joinsToPrevious(Joining j) {
    return j == Joining::Dual || j == Joining::Right || j == Joining::Causing;
}

// The lam-alef ligature for the alef that follows a lam: {isolated, final}, or {0, 0} when `alef` is none.
std::array<char32_t, 2> lamAlefLigature(char32_t alef) {
    switch (alef) {
        case 0x0622:
            return {0xFEF5, 0xFEF6};
        case 0x0623:
            return {0xFEF7, 0xFEF8};
        case 0x0625:
            return {0xFEF9, 0xFEFA};
        case 0x0627:
            return {0xFEFB, 0xFEFC};
        default:
            return {0, 0};
    }
}

// Digits and number signs of the Arabic block read left to right like Latin digits.
bool isNumberSign(char32_t c) {
    return (c >= 0x0660 && c <= 0x066C) || (c >= 0x06F0 && c <= 0x06F9);
}

// Invisible direction and joining controls: their work is done by the shaping, and fonts draw them as boxes.
bool isFormatControl(char32_t c) {
    return c == kZwnj || c == kZwj || c == 0x200E || c == 0x200F;
}

// Characters without a direction of their own: in a right-to-left line they follow the line, unless they
// stand between two left-to-right characters.
bool isNeutral(char32_t c) {
    if (c == '%')
        return false;  // belongs to the number it follows
    if (c < 0x80)
        return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    return (c >= 0x00A0 && c <= 0x00BF) || (c >= 0x2000 && c <= 0x206F) || c == 0x3000;
}

// Paired signs swap in a right-to-left run, so that an opening bracket still opens towards its text.
char32_t mirrored(char32_t c) {
    switch (c) {
        case '(':
            return ')';
        case ')':
            return '(';
        case '[':
            return ']';
        case ']':
            return '[';
        case '{':
            return '}';
        case '}':
            return '{';
        case '<':
            return '>';
        case '>':
            return '<';
        case 0x00AB:
            return 0x00BB;
        case 0x00BB:
            return 0x00AB;
        case 0x2039:
            return 0x203A;
        case 0x203A:
            return 0x2039;
        default:
            return c;
    }
}

// The index of the nearest character after `i` (step +1) or before it (step -1) that is not a transparent
// mark, or -1 at the line's end. Format controls count: a ZWNJ there keeps the letters apart.
long neighbour(const std::u32string& line, long i, long step) {
    for (long k = i + step; k >= 0 && k < static_cast<long>(line.size()); k += step) {
        if (!isTransparentMark(line[k]))
            return k;
    }
    return -1;
}

Joining joiningAt(const std::u32string& line, long i) {
    return i < 0 ? Joining::None : joiningOf(line[i]);
}

// Moves a run of non-Persian characters into the output, which is reversed as a whole at the end. The part
// from its first to its last left-to-right character keeps its order; the neutral characters around it follow
// the right-to-left line, mirrored.
void flushPending(std::u32string& out, std::u32string& pending) {
    if (pending.empty())
        return;
    const auto first = std::find_if(pending.begin(), pending.end(), [](char32_t c) { return !isNeutral(c); });
    if (first == pending.end()) {
        for (char32_t c : pending)
            out.push_back(mirrored(c));
    } else {
        const auto last =
            std::find_if(pending.rbegin(), pending.rend(), [](char32_t c) { return !isNeutral(c); });
        const auto coreEnd = last.base();
        for (auto it = pending.begin(); it != first; ++it)
            out.push_back(mirrored(*it));
        out.append(std::make_reverse_iterator(coreEnd), std::make_reverse_iterator(first));
        for (auto it = coreEnd; it != pending.end(); ++it)
            out.push_back(mirrored(*it));
    }
    pending.clear();
}

}  // namespace

bool PersianShaper::IsPersian(char32_t c) {
    const bool inBlocks =
        (c >= 0x0600 && c <= 0x06FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
    return inBlocks && !isNumberSign(c) && c != 0xFEFF;  // U+FEFF is the byte order mark, not a letter
}

std::u32string PersianShaper::ShapeLine(const std::u32string& line) {
    std::u32string out;
    std::u32string pending;
    long markSlot = -1;  // where marks of the last letter go, so that they follow it after the reversal
    const long size = static_cast<long>(line.size());
    for (long i = 0; i < size; ++i) {
        const char32_t c = line[i];
        if (isFormatControl(c))
            continue;
        if (!IsPersian(c)) {
            pending.push_back(c);
            continue;
        }
        if (isTransparentMark(c)) {
            if (pending.empty() && markSlot >= 0) {
                out.insert(out.begin() + markSlot, c);
            } else {
                flushPending(out, pending);
                out.push_back(c);
            }
            continue;
        }
        flushPending(out, pending);

        const Joining self = joiningOf(c);
        const long previous = neighbour(line, i, -1);
        const long next = neighbour(line, i, +1);
        const bool joinsBefore = joinsToPrevious(self) && joinsToNext(joiningAt(line, previous));

        const auto ligature =
            c == kLam && next >= 0 ? lamAlefLigature(line[next]) : std::array<char32_t, 2>{0, 0};
        markSlot = static_cast<long>(out.size());
        if (ligature[0] != 0) {
            out.push_back(joinsBefore ? ligature[1] : ligature[0]);
            // Marks between the lam and its alef stay with the ligature.
            for (long k = i + 1; k < next; ++k)
                out.insert(out.begin() + markSlot, line[k]);
            i = next;
            continue;
        }
        const bool joinsAfter = joinsToNext(self) && joinsToPrevious(joiningAt(line, next));
        const LetterForms* forms = formsOf(c);
        char32_t shaped = c;
        if (forms != nullptr) {
            char32_t wanted = forms->isolated;
            if (joinsBefore && joinsAfter)
                wanted = forms->medial;
            else if (joinsBefore)
                wanted = forms->final;
            else if (joinsAfter)
                wanted = forms->initial;
            shaped = wanted != 0 ? wanted : forms->isolated;
        }
        out.push_back(shaped);
    }
    flushPending(out, pending);
    std::reverse(out.begin(), out.end());
    return out;
}

bool PersianShaper::HoldsPresentationForms(const std::u32string& line) {
    return std::any_of(line.begin(), line.end(), [](char32_t c) {
        return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
    });
}

bool PersianShaper::ReadsRightToLeft(std::string_view text) {
    const std::u32string decoded = Utf8::Decode(text);
    return std::any_of(decoded.begin(), decoded.end(), IsPersian);
}

bool PersianShaper::IsShaped(std::string_view text) {
    return HoldsPresentationForms(Utf8::Decode(text));
}

size_t PersianShaper::ShapedAgainCount() {
    return shapedAgain_;
}

void PersianShaper::ResetShapedAgainCount() {
    shapedAgain_ = 0;
}

std::string PersianShaper::Shape(std::string_view text) {
    std::string result;
    result.reserve(text.size() * 2);
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const bool carriageReturn = !line.empty() && line.back() == '\r';
        if (carriageReturn)
            line.remove_suffix(1);

        const std::u32string decoded = Utf8::Decode(line);
        if (HoldsPresentationForms(decoded)) {
            ++shapedAgain_;
            eng::Log::warning("PersianShaper: a line handed in shaped already stays as it is: ",
                              std::string(line));
            result += line;
        } else if (std::any_of(decoded.begin(), decoded.end(), IsPersian)) {
            result += Utf8::Encode(ShapeLine(decoded));
        } else {
            result += line;
        }
        if (carriageReturn)
            result.push_back('\r');
        if (end == std::string_view::npos)
            break;
        result.push_back('\n');
        start = end + 1;
    }
    return result;
}
