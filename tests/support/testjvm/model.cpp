#include "model.h"

#include <mutex>
#include <unordered_set>

#include "classes.h"
#include "traps.h"

namespace zelt::testjvm {
namespace {

struct RefRegistry {
    std::mutex lock;
    std::unordered_set<Ref*> refs;
};

RefRegistry& registry()
{
    static RefRegistry instance;
    return instance;
}

jobject registerRef(Ref* ref)
{
    RefRegistry& r = registry();
    std::lock_guard guard(r.lock);
    r.refs.insert(ref);
    return reinterpret_cast<jobject>(ref);
}

}  // namespace

jobject newLocalRef(Thread& thread, Object* target, std::string origin)
{
    if (target == nullptr) return nullptr;
    return registerRef(new Ref{target, RefKind::local, thread.id, false, std::move(origin)});
}

jobject newGlobalRef(Object* target)
{
    if (target == nullptr) return nullptr;
    return registerRef(new Ref{target, RefKind::global, 0, false, {}});
}

Ref* checkedRef(jobject ref, const char* function)
{
    if (ref == nullptr) return nullptr;
    Ref* r = reinterpret_cast<Ref*>(ref);
    {
        RefRegistry& reg = registry();
        std::lock_guard guard(reg.lock);
        if (reg.refs.count(r) == 0) misuse(std::string(function) + ": not a reference handed out by this VM");
    }
    if (r->deleted) misuse(std::string(function) + ": reference used after it was deleted");
    if (r->kind == RefKind::local && r->owner != GetCurrentThreadId())
        misuse(std::string(function) + ": local reference of another thread");
    return r;
}

Object* deref(jobject ref, const char* function)
{
    Ref* r = checkedRef(ref, function);
    return r == nullptr ? nullptr : r->target;
}

void deleteRef(jobject ref, RefKind kind, const char* function)
{
    Ref* r = checkedRef(ref, function);
    if (r == nullptr) return;
    if (r->kind != kind) misuse(std::string(function) + ": reference of the other kind (local/global)");
    r->deleted = true;
}

Object* allocate(ClassInfo* cls)
{
    Object* object = new Object;
    object->cls = cls;
    object->kind = cls->instanceKind;
    return object;
}

Object* newString(std::u16string chars)
{
    Object* string = allocate(runtimeClass("java/lang/String"));
    string->chars = std::move(chars);
    return string;
}

Object* newThrowable(ClassInfo* cls, const std::u16string* message, std::string frame)
{
    Object* throwable = allocate(cls);
    throwable->kind = ObjectKind::throwable;
    throwable->hasMessage = message != nullptr;
    if (message != nullptr) throwable->message = *message;
    throwable->frame = std::move(frame);
    return throwable;
}

void throwNew(Thread& thread, const char* className, std::u16string_view message, std::string frame)
{
    std::u16string text(message);
    thread.pending = newThrowable(runtimeClass(className), &text, std::move(frame));
}

bool isSubclass(const ClassInfo* cls, const ClassInfo* ancestor)
{
    for (; cls != nullptr; cls = cls->super) {
        if (cls == ancestor) return true;
    }
    return false;
}

bool conformsTo(const Object* object, std::string_view descriptor)
{
    if (object == nullptr) return true;
    if (descriptor == "[C") return object->kind == ObjectKind::charArray;
    if (descriptor.substr(0, 1) == "[") {
        return object->kind == ObjectKind::objectArray &&
               (object->elementType == descriptor.substr(1) || descriptor == "[Ljava/lang/Object;");
    }
    if (descriptor.size() < 3 || descriptor.front() != 'L' || descriptor.back() != ';') return false;
    std::string_view name = descriptor.substr(1, descriptor.size() - 2);
    if (name == "java/lang/Object") return true;
    const ClassInfo* wanted = lookupClass(name, true);
    return wanted != nullptr && isSubclass(object->cls, wanted);
}

const Method* findMethod(const ClassInfo* cls, std::string_view name, std::string_view signature, bool isStatic)
{
    for (; cls != nullptr; cls = cls->super) {
        for (const Method& method : cls->methods) {
            if (method.name == name && method.signature == signature && method.isStatic == isStatic) return &method;
        }
    }
    return nullptr;
}

bool isKnownMethod(jmethodID id)
{
    const Method* wanted = reinterpret_cast<const Method*>(id);
    for (const ClassInfo* cls : allClasses()) {
        for (const Method& method : cls->methods) {
            if (&method == wanted) return true;
        }
    }
    return false;
}

namespace {

// One field type at position; returns the position after it, or npos.
std::size_t readType(std::string_view signature, std::size_t position, std::string& type)
{
    std::size_t start = position;
    while (position < signature.size() && signature[position] == '[') ++position;
    if (position >= signature.size()) return std::string_view::npos;
    char c = signature[position];
    if (c == 'L') {
        std::size_t end = signature.find(';', position);
        if (end == std::string_view::npos || end == position + 1) return std::string_view::npos;
        position = end + 1;
    } else if (std::string_view("ZBCSIJFD").find(c) != std::string_view::npos) {
        ++position;
    } else {
        return std::string_view::npos;
    }
    type = std::string(signature.substr(start, position - start));
    return position;
}

}  // namespace

bool parseSignature(std::string_view signature, std::vector<std::string>& parameters, std::string& result)
{
    if (signature.empty() || signature[0] != '(') return false;
    std::size_t position = 1;
    parameters.clear();
    while (position < signature.size() && signature[position] != ')') {
        std::string type;
        position = readType(signature, position, type);
        if (position == std::string_view::npos) return false;
        parameters.push_back(type);
    }
    if (position >= signature.size()) return false;
    ++position;
    if (signature.substr(position) == "V") {
        result.assign(1, 'V');
        return true;
    }
    return readType(signature, position, result) == signature.size();
}

std::u16string widen(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

std::string toModifiedUtf8(std::u16string_view units)
{
    std::string out;
    for (char16_t unit : units) {
        if (unit != 0 && unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

std::u16string fromModifiedUtf8(std::string_view bytes)
{
    std::u16string out;
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out += c;
            i += 1;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < bytes.size()) {
            out += static_cast<char16_t>(((c & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
            i += 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < bytes.size()) {
            out += static_cast<char16_t>(((c & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F));
            i += 3;
        } else {
            out += u'\uFFFD';
            i += 1;
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::u16string fromUtf8(std::string_view bytes)
{
    std::u16string out;
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= bytes.size()) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) code = (code << 6) | (bytes[i + k] & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::string dottedName(std::string_view slashed)
{
    std::string out(slashed);
    for (char& c : out) {
        if (c == '/') c = '.';
    }
    return out;
}

}  // namespace zelt::testjvm
