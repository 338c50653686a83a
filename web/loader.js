// The page's download: the game's script, its wasm and its data file are fetched at once, as
// soon as the page is read, and every byte of them moves the loading bar; the wasm compiles
// while it streams in. The script runs once the data has arrived (its file loader takes it from
// here), so nothing is fetched twice. A copy of each file goes into the page's cache for this
// version, from which the service worker serves the next visits, online or not.
// The build (web/site.mjs) inlines this into index.html and fills in `site`: the version and the
// files with their sizes as the page receives them (uncompressed).
var RHLoader = (function () {
  var site = RH_SITE;
  var cacheName = 'runaway-handset-' + site.version;
  var received = {};

  function total() {
    return site.download.reduce(function (sum, name) { return sum + site.sizes[name]; }, 0);
  }

  function showProgress() {
    var got = 0;
    for (var name in received) got += Math.min(received[name], site.sizes[name] || 0);
    Module.setStatus('Downloading... (' + got + '/' + total() + ')');
  }

  // Keeps a copy for the service worker (where the browser offers a cache: a secure page).
  function keep(name, response) {
    if (typeof caches === 'undefined' || navigator.serviceWorker && navigator.serviceWorker.controller) return;
    caches.open(cacheName).then(function (cache) { return cache.put(name, response); }).catch(function () {});
  }

  // The response to `name` with its body counted on the bar as it is read.
  function fetchCounted(name) {
    received[name] = 0;
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      keep(name, response.clone());
      if (!response.body || typeof ReadableStream === 'undefined') {
        return response.arrayBuffer().then(function (bytes) {
          received[name] = bytes.byteLength;
          showProgress();
          return new Response(bytes, { headers: response.headers });
        });
      }
      var reader = response.body.getReader();
      var counted = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (part) {
            if (part.done) return controller.close();
            received[name] += part.value.byteLength;
            showProgress();
            controller.enqueue(part.value);
          });
        }
      });
      return new Response(counted, { headers: response.headers });
    });
  }

  function compileWasm(response) {
    var wasm = new Response(response.body, { headers: { 'Content-Type': 'application/wasm' } });
    if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(wasm);
    return wasm.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  }

  function fail(error) {
    showMessage('The game could not be loaded (' + (error && error.message || error) + '). ' +
                'Check the connection and reload the page.');
  }

  function runScript(text) {
    var script = document.createElement('script');
    script.textContent = text + '\n//# sourceURL=index.js';
    document.body.appendChild(script);
  }

  function start() {
    if (typeof hasWebGL2 !== 'undefined' && !hasWebGL2) return;  // the page says why; nothing to fetch
    var shown = Module.onFirstFrame;
    Module.onFirstFrame = function () {
      if (shown) shown();
      registerWorker();
    };
    showProgress();
    var wasm = fetchCounted('index.wasm').then(compileWasm);
    var data = fetchCounted('index.data').then(function (r) { return r.arrayBuffer(); });
    var script = fetchCounted('index.js').then(function (r) { return r.text(); });
    // The runtime asks for its instance once the script runs; the module is compiled by then or soon.
    Module.instantiateWasm = function (imports, receive) {
      wasm.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
      }).catch(fail);
      return {};
    };
    Promise.all([data, script]).then(function (parts) {
      // The script's file loader asks for its package before fetching it itself.
      Module.getPreloadedPackage = function () {
        var bytes = parts[0];
        parts[0] = null;
        return bytes;
      };
      runScript(parts[1]);
    }).catch(fail);
    wasm.catch(fail);
  }

  // The service worker comes after the first frame: it must not take bandwidth from the game's
  // own download, and it finds the files in the cache the page filled.
  function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.info('the game works without going offline here: ' + error);
    });
  }

  return { start: start, registerWorker: registerWorker, version: site.version };
})();
