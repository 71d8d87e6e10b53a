
new QWebChannel(qt.webChannelTransport, function(channel) {
  var watch = channel.objects.qvStyle;
  var report = function() {
    watch.report(document.queryCommandState('bold'), document.queryCommandState('italic'),
                 document.queryCommandState('underline'));
  };
  ['selectionchange', 'input', 'keyup', 'mouseup'].forEach(function(name) {
    document.addEventListener(name, report, true);
  });
  report();
});
