// Reading scenes and object templates from JSON files under the content folder (docs/content.md).
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace bw {

// One message naming the file, the JSON pointer and what was expected.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ContentLibrary {
public:
    ContentLibrary(Engine& engine, const ComponentRegistry& registry, std::string contentDir);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    // Registers the scenes of scenes/index.json with the engine and installs the template loader.
    void install();

    // "Buses/B1" -> DIR/Buses/B1.json, parsed once and cached. Null when there is no such file;
    // throws ContentError for a file that is there but cannot be read as a template.
    std::shared_ptr<ObjectTemplate> loadTemplate(std::string_view resourcePath);

    // Builds the root objects of a scene file into the engine, hooks included.
    void buildSceneFile(const std::string& relativeFile);

    // Starts reading these templates ("Levels/L3") and scenes (by name, once installed) on threads of
    // their own, so that loading one later finds its file read: a head start while the program does
    // other things, nothing more. Loading gives the same objects and the same errors without it.
    void readAhead(const std::vector<std::string>& templates, const std::vector<std::string>& scenes = {});

    // For tests and tools: a template or a scene from JSON text; `label` names it in messages.
    std::shared_ptr<ObjectTemplate> templateFromString(const std::string& json, const std::string& label);
    std::vector<SceneObject*> buildSceneFromString(const std::string& json, const std::string& label);

    const std::string& dir() const { return dir_; }
    Engine& engine() { return engine_; }
    const ComponentRegistry& registry() const { return registry_; }

    // The folder of the installed content: $BW_CONTENT_DIR, else the folder beside the program, else
    // the source tree's.
    static std::string defaultDir(const char* argv0);

private:
    struct Impl;
    Engine& engine_;
    const ComponentRegistry& registry_;
    std::string dir_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw
