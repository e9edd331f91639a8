// SDL2, built outside emscripten's ports, calls these runtime helpers from its EM_ASM code.
mergeInto(LibraryManager.library, {
  spire_sdl_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  spire_sdl_deps: function () {},
});
