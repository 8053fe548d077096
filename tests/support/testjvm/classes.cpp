#include "classes.h"

#include <memory>

#include "archives.h"
#include "report_writer.h"
#include "traps.h"
#include "vm.h"

namespace zelt::testjvm {
namespace {

std::vector<ClassInfo*> buildClasses()
{
    std::vector<ClassInfo*> classes;
    auto add = [&classes](const ClassDefinition& definition, bool boot) {
        ClassInfo* cls = new ClassInfo;
        cls->name = definition.name;
        cls->boot = boot;
        cls->silentLookupFailure = definition.silentLookupFailure;
        cls->instanceKind = definition.instanceKind;
        if (definition.super != nullptr) {
            for (ClassInfo* candidate : classes) {
                if (candidate->name == definition.super) cls->super = candidate;
            }
            if (cls->super == nullptr) misuse(std::string("class table: superclass missing for ") + definition.name);
            if (cls->instanceKind == ObjectKind::plain) cls->instanceKind = cls->super->instanceKind;
        }
        for (const MethodDefinition& m : definition.methods) {
            Method method;
            method.owner = cls;
            method.name = m.name;
            method.signature = m.signature;
            method.isStatic = m.isStatic;
            method.impl = m.impl;
            if (!parseSignature(method.signature, method.parameters, method.result))
                misuse(std::string("class table: bad signature ") + m.signature);
            cls->methods.push_back(std::move(method));
        }
        classes.push_back(cls);
    };
    for (const ClassDefinition& definition : runtimeClassDefinitions()) add(definition, true);
    for (const ClassDefinition& definition : programClassDefinitions()) add(definition, false);

    ClassInfo* classClass = nullptr;
    for (ClassInfo* cls : classes) {
        if (cls->name == "java/lang/Class") classClass = cls;
    }
    for (ClassInfo* cls : classes) {
        cls->mirror = allocate(classClass);
        cls->mirror->kind = ObjectKind::classMirror;
        cls->mirror->mirrorOf = cls;
    }
    return classes;
}

// A class that a jar on the class path holds runs as zelt/test/Report: the
// test runtime cannot run the jar's code, only show that it found it.
ClassInfo* archiveClass(std::string_view name)
{
    const std::string* classPath = property("java.class.path");
    if (classPath == nullptr) return nullptr;
    const std::optional<std::string> archive = archiveHoldingClass(*classPath, name);
    if (!archive) return nullptr;
    reportBytes("archive.class", name);
    reportBytes("archive.path", *archive);
    return lookupClass("zelt/test/Report", true);
}

}  // namespace

const std::vector<ClassInfo*>& allClasses()
{
    static const std::vector<ClassInfo*> classes = buildClasses();
    return classes;
}

ClassInfo* lookupClass(std::string_view name, bool classPathVisible)
{
    for (ClassInfo* cls : allClasses()) {
        if (cls->name == name && (cls->boot || classPathVisible)) return cls;
    }
    return classPathVisible ? archiveClass(name) : nullptr;
}

ClassInfo* runtimeClass(std::string_view name)
{
    ClassInfo* cls = lookupClass(name, false);
    if (cls == nullptr) misuse("runtime class missing: " + std::string(name));
    return cls;
}

}  // namespace zelt::testjvm
