// Makes the page an installable game that plays offline: registers the service worker once the
// game has drawn its first frame, so that nothing of it competes with the first load (the
// worker then takes the files the page loaded from the browser's HTTP cache).
"use strict";
(function () {
  if (!("serviceWorker" in navigator)) return;
  function register() {
    navigator.serviceWorker.register("service-worker.js").catch(function (error) {
      console.warn("rooftop: the game cannot be kept for offline play: " + error);
    });
  }
  (function whenStarted() {
    if (window.rooftop && window.rooftop.started) register();
    else setTimeout(whenStarted, 500);
  })();
})();
