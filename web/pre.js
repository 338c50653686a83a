// Runs before the game starts: the progress folder lives in the browser's IndexedDB (read back
// before main, once this tab is the one that plays: see player.js; saved by the game after each
// write), and the game's options come from the page's address: ?level=3&seed=7 gives --level 3
// --seed 7, a bare ?trace writes the trace to the console; the browser's prefers-reduced-motion
// gives --reduce-motion.
Module.preRun = Module.preRun || [];
// The browser's languages, the player's order ("de-AT,de,en"): the game starts in the first it
// speaks (?lang=CODE in the address overrides, as --lang does).
Module.preRun.push(function () {
  var langs = typeof navigator !== 'undefined' && (navigator.languages || [navigator.language]);
  if (langs && langs.length) ENV.RH_BROWSER_LANGUAGES = Array.prototype.join.call(langs, ',');
});
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  Module.rhFilesMounted = true;
  addRunDependency('saved-progress');
  Module.rhTab.whenPlaying(function () {
    FS.syncfs(true, function (err) {
      if (err) console.error('the saved progress could not be read: ' + err);
      removeRunDependency('saved-progress');
    });
  });
});

Module.arguments = Module.arguments || (function (query) {
  var args = ['--data-dir', '/data'];
  new URLSearchParams(query).forEach(function (value, key) {
    if (key === 'trace' && value === '') value = '/dev/stdout';
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  // The browser's wish for less motion sets the game's until the player chooses in its settings.
  var lessMotion = typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
  if (lessMotion && args.indexOf('--reduce-motion') < 0) args.push('--reduce-motion');
  return args;
})(typeof location !== 'undefined' ? location.search : '');
