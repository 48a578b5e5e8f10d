// Page helpers that SDL's sound code calls from its inline JavaScript; SDL's own build would
// link them in, ours asks for them through hh_web_keep (called once by page.cpp).
mergeInto(LibraryManager.library, {
  hh_web_keep__deps: ['$autoResumeAudioContext', '$dynCall'],
  hh_web_keep: function () {},
});
