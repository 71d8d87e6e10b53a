
(function(withBase) {
  var b = document.body, zoom = null;
  if (b && window.qvZoomed) {
    zoom = b.style.zoom;
    if (window.qvBodyStyle === null) b.removeAttribute('style');
    else b.setAttribute('style', window.qvBodyStyle);
  }
  var startTag = function(e) {
    var t = e.cloneNode(false).outerHTML;
    return t.slice(0, t.lastIndexOf('</'));
  };
  var out = '';
  for (var n = document.firstChild; n; n = n.nextSibling) {
    if (n.nodeType === 10) {
      out += '<!DOCTYPE ' + n.name;
      if (n.publicId) out += ' PUBLIC "' + n.publicId + '"';
      if (n.systemId) out += (n.publicId ? '' : ' SYSTEM') + ' "' + n.systemId + '"';
      out += '>\r\n';
    } else if (n.nodeType === 8) {
      out += '<!--' + n.data + '-->\r\n';
    } else if (n.nodeType === 1) {
      var text = n.outerHTML;
      var head = n.firstElementChild;
      if (withBase && head && head.nodeName === 'HEAD') {
        var headTag = startTag(head), at = text.indexOf(headTag);
        if (at >= 0) {
          var base = document.createElement('base');
          base.setAttribute('href', document.baseURI);
          at += headTag.length;
          text = text.slice(0, at) + base.outerHTML + text.slice(at);
        }
      }
      out += text;
    }
  }
  if (zoom !== null) b.style.zoom = zoom;
  return [document.characterSet, out];
})
