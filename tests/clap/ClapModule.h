#pragma once

#include "clap/abi/ClapCore.h"

#include <string>

namespace quarlow::clap_test
{
// The built Quarlow.clap, opened once per test program with dlopen and looked up by its one
// exported symbol, exactly as a host finds it. It stays loaded until the program ends.
class ClapModule
{
public:
    static ClapModule& get();

    const clap_plugin_entry_t& entry() const { return *pluginEntry; }
    const std::string& path() const { return modulePath; }
    void* handle() const { return libraryHandle; }

private:
    ClapModule();

    std::string modulePath;
    void* libraryHandle = nullptr;
    const clap_plugin_entry_t* pluginEntry = nullptr;
};

// One init ... deinit of the module's entry, as a host brackets its use of the module.
class EntryScope
{
public:
    EntryScope();
    ~EntryScope();

    bool initialised() const { return ok; }
    const clap_plugin_factory_t& factory() const { return *pluginFactory; }

    EntryScope (const EntryScope&) = delete;
    EntryScope& operator= (const EntryScope&) = delete;

private:
    bool ok = false;
    const clap_plugin_factory_t* pluginFactory = nullptr;
};
} // namespace quarlow::clap_test
