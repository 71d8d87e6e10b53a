
(function(command, value) {
  if (qvSelectedObject() && ['Cut', 'Copy', 'Paste', 'Delete', 'JustifyLeft',
      'JustifyCenter', 'JustifyRight'].indexOf(command) < 0) return 'refused';
  if (command === 'Cut' || command === 'Copy' || command === 'Paste') return 'clipboard';
  if (command === 'FontName' && typeof value === 'string') {
    var m = /^face="([^,"]*)/.exec(value);
    if (m) value = m[1];
  }
  document.execCommand(command, false, value);
  return 'done';
})
