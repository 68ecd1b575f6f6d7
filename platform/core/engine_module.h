#pragma once
// A platform subsystem (physics, rendering, GUI, audio, input, services) plugged into the loop.
// The engine calls every module's hooks at fixed points of a frame, in the order the modules were
// added. See docs/architecture.md, "The loop".

namespace vtr {

class Scene;
class Engine;
class Component;

class EngineModule {
public:
    virtual ~EngineModule() = default;

    // A new scene is current: its objects are built but none of their creation steps has run yet
    // (a physics world is made here). OnSceneDestroyed follows the destruction steps and the end of
    // the old scene's objects.
    virtual void OnSceneCreated(Scene& scene) { (void)scene; }
    virtual void OnSceneDestroyed(Scene& scene) { (void)scene; }

    // Window and device events, first thing in a frame. Returns false to ask the loop to quit.
    virtual bool PollEvents() { return true; }
    // Integrates one fixed step of STEPSECONDS, after every physics-step callback and the routines
    // waiting for it; trigger and collision callbacks are dispatched from here, after integration.
    virtual void Integrate(float stepSeconds) { (void)stepSeconds; }
    // Turns the frame's device events into the input state read by frame steps.
    virtual void RefreshInput() {}
    // Renders the scene's cameras; calls Engine::DispatchPostRender for each camera's object.
    virtual void Render() {}
    // Around the GUI pass (every component's OnGui).
    virtual void BeginGui() {}
    // Right before each component's OnGui (the GUI resets its drawing state per component here).
    virtual void BeginComponentGui(Component& component) { (void)component; }
    virtual void EndGui() {}
    // The gizmo pass, only when the debug overlay is on.
    virtual void DrawGizmos() {}
    // Presents the frame (swap, screenshot) after pending destroys and before a pending scene load.
    virtual void EndFrame() {}
    // The application is being suspended or resumed.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
};

}  // namespace vtr
